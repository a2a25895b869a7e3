#pragma once
// Draws the scene with SDL: into a portrait window (540×960 by default, or ZARVENTO_WINDOW_WIDTH
// wide; resizable, kept at 9:16, high-DPI aware) or off-screen into a surface (no display needed: screenshots, benchmarks,
// tests). Screen elements are laid out in the 1080×1920 reference canvas scaled to the drawing
// area, cards in the orthographic world 10 units tall; the world first, then the canvases, then
// the on-screen keyboard strip. One renderer at a time (SDL_ttf and the pictures are shared).
#include <functional>
#include <memory>
#include <string>

#include "platform/loop/Result.h"
#include "platform/render/FrameReport.h"
#include "platform/scene/Vector2.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;
class KeyboardStrip;
class RedrawGate;
class SceneDrawer;
class SpriteCache;
class TextCache;

class SdlRenderer {
 public:
  static constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  struct Options {
    int width = 540;  // window points (off-screen: pixels); the height follows at 9:16 when 0
    int height = 960;
    bool offscreen = false;
    std::string title = "Zarvento";
  };

  // A window needs a display (SDL's video driver); off-screen needs none. The error says what
  // failed (no display, no font).
  static Result<std::unique_ptr<SdlRenderer>> Create(const Options& options);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Window mode: every frame of the main loop draws and presents in its render phase, when
  // something changed (DrawFrameIfChanged); the loop keeps its rate either way.
  void AttachToMainLoop();
  // Draws the scene as it is now and shows it (window) or keeps it (off-screen).
  void DrawFrame();
  // The same, only when the frame would differ from the one last drawn this way or the window was
  // exposed, resized or shown again since; returns whether it drew.
  bool DrawFrameIfChanged();
  // Frames drawn and frames skipped by DrawFrameIfChanged so far.
  long long framesDrawn() const { return _framesDrawn; }
  long long framesSkipped() const { return _framesSkipped; }
  // Draws the scene as it is now and writes a PNG of the drawing area. With the environment
  // variable ZARVENTO_FRAME_REPORT set, FILE.json beside it lists what was drawn where.
  Status Screenshot(const std::string& file);
  // Draws the scene as it is now and reads it back with what was drawn where.
  Result<FrameReport> Capture();

  // Pictures named "Remote/…" (downloaded) are decoded from the bytes this returns.
  void SetPictureSource(std::function<const std::string*(const std::string& name)> source);

  // Window events (resize, DPI change); Input forwards them.
  void HandleWindowEvent(const SDL_Event& event);
  bool isWindowed() const { return _window != nullptr; }
  // SDL's name of the drawing back end ("opengl", "software", …), for the log.
  std::string driverName() const;
  // The 9:16 drawing area inside the output, in output pixels.
  int viewportX() const { return _viewportX; }
  int viewportY() const { return _viewportY; }
  int viewportWidth() const { return _viewportWidth; }
  int viewportHeight() const { return _viewportHeight; }
  // Window points (mouse and touch positions) to the reference canvas (origin lower-left).
  Vector2 WindowPointToCanvas(float x, float y) const;

  KeyboardStrip& keyboardStrip() { return *_keyboardStrip; }
  SpriteCache& sprites() { return *_sprites; }
  TextCache& texts() { return *_texts; }
  // Counters of the last frame drawn.
  int lastFrameElements() const { return _lastFrameElements; }
  int lastFrameMissingGlyphs() const { return _lastFrameMissingGlyphs; }

 private:
  SdlRenderer() = default;
  void UpdateViewport();
  // Draws into the current target; with `report`, fills in what was drawn. With `gate`, draws
  // only when the gate says the frame changed; returns whether it drew.
  bool Draw(FrameReport* report, RedrawGate* gate = nullptr);
  Result<RenderTexture> ReadViewport();

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Surface* _surface = nullptr;  // off-screen target
  std::unique_ptr<SpriteCache> _sprites;
  std::unique_ptr<TextCache> _texts;
  std::unique_ptr<SceneDrawer> _drawer;
  std::unique_ptr<KeyboardStrip> _keyboardStrip;
  int _outputWidth = 0;
  int _outputHeight = 0;
  int _viewportX = 0;
  int _viewportY = 0;
  int _viewportWidth = 0;
  int _viewportHeight = 0;
  int _renderHandler = 0;
  std::unique_ptr<RedrawGate> _gate;
  long long _framesDrawn = 0;
  long long _framesSkipped = 0;
  int _lastFrameElements = 0;
  int _lastFrameMissingGlyphs = 0;
  bool _ttfStarted = false;
  bool _videoStarted = false;
};
