/*
 * Paints the drawer's list of quads through SDL into a window or an off-screen surface, and can
 * read the result back as pixels with a report of what was drawn. Draw is the centre: it refreshes
 * the viewport, builds the list, lets the gate skip an unchanged frame, paints in order and fills
 * the report if one is wanted. The public ways to make a frame differ in whether they pass a gate
 * or a report and whether they present the result. Create builds the parts in dependency order and
 * the destructor takes them down again, because caches, renderer and surface or window rest on one
 * another.
 */
#include "platform/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/loop/MainLoop.h"
#include "platform/render/FrameCoverage.h"
#include "platform/render/IFrameEffect.h"
#include "platform/render/ImageMaterial.h"
#include "platform/render/KeyboardStrip.h"
#include "platform/render/DrawItem.h"
#include "platform/render/Material.h"
#include "platform/render/RedrawGate.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteCache.h"
#include "platform/render/TextCache.h"
#include "platform/scene/GameObject.h"

namespace {

constexpr Color kBackground = Color::FromBytes(10, 24, 18);

// Values outside 0 to 1 are clamped before the conversion, since they would wrap around in a byte.
// Rounding makes 0.5 come out as 128.
SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return SDL_Color{byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// SDL keeps one current message, so this has to be called right after the failing call, before
// another one replaces it.
std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

// Most quads are rectangles, many upright: SDL's copy and fill paths draw those far faster than
// its triangle path (several times in the software renderer). False: draw it as triangles.
bool DrawRectangle(SDL_Renderer* renderer, const DrawItem& item, SDL_Texture* texture, SDL_Color colour) {
  const auto& c = item.corners;  // lower-left, upper-left, upper-right, lower-right; y down
  Vector2 across = c[2] - c[1], down = c[0] - c[1];
  float width = across.magnitude(), height = down.magnitude();
  // True means handled: an element turned edge-on has no area, and the caller need not try
  // triangles either.
  if (width < 0.01f || height < 0.01f) return true;  // nothing to see
  // The dot product is compared with the product of the lengths, so the test is on the angle and
  // works alike for large and small quads.
  bool square = std::fabs(across.x * down.x + across.y * down.y) < 1e-3f * width * height;
  // With y down, an ordinary quad has a positive cross product here. A negative one is flipped,
  // which no rotation can reproduce.
  bool mirrored = across.x * down.y - across.y * down.x < 0;
  // The tests above look at three corners only; this one checks that the fourth completes the
  // parallelogram.
  bool closes = (c[3] - c[0] - across).magnitude() < 0.01f;
  if (!square || mirrored || !closes) return false;
  // Upright only when not turned: a half turn has the same axes but runs right to left.
  bool upright = std::fabs(across.y) < 0.01f && std::fabs(down.x) < 0.01f && across.x > 0 && down.y > 0;
  SDL_FRect to{c[1].x, c[1].y, width, height};
  if (!texture) {
    // SDL can turn a texture copy but not a plain fill, so a turned box is left to the triangles.
    if (!upright) return false;
    SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
    SDL_RenderFillRectF(renderer, &to);
    return true;
  }
  // Texture coordinates must be upright too: the upper-left corner's and the lower-right's.
  Vector2 uvTop = item.uv[1], uvBottom = item.uv[3];
  if (item.uv[0].x != uvTop.x || item.uv[2].y != uvTop.y) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  // SDL copies from whole texels: u from 0.25 to 0.75 in a texture 64 wide becomes start 16 and
  // width 32. A span that rounds to nothing goes to the triangles, which take fractions.
  SDL_Rect from{static_cast<int>(std::lround(uvTop.x * tw)), static_cast<int>(std::lround(uvTop.y * th)),
                static_cast<int>(std::lround((uvBottom.x - uvTop.x) * tw)), static_cast<int>(std::lround((uvBottom.y - uvTop.y) * th))};
  if (from.w <= 0 || from.h <= 0) return false;
  // The tint stays on the texture after the copy, and several items may share one texture, so both
  // values are set again before each copy.
  SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
  SDL_SetTextureAlphaMod(texture, colour.a);
  if (upright) {
    SDL_RenderCopyF(renderer, texture, &from, &to);
  } else {
    Vector2 centre = (c[1] + c[3]) * 0.5f;
    // SDL turns the target about its own centre when no pivot is given, so the unturned rectangle
    // is placed around the quad's centre. The angle is clockwise in both y-down systems: a top
    // edge pointing straight down gives 90.
    to = {centre.x - width / 2, centre.y - height / 2, width, height};
    double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
    SDL_RenderCopyExF(renderer, texture, &from, &to, angle, nullptr, SDL_FLIP_NONE);
  }
  return true;
}

}  // namespace

// An early return destroys the half-built object, and the destructor checks what exists, so no
// failure path needs its own cleanup. The caller gets either a ready renderer or an error.
Result<std::unique_ptr<SdlRenderer>> SdlRenderer::Create(const Options& options) {
  std::unique_ptr<SdlRenderer> r(new SdlRenderer());
  int width = options.width > 0 ? options.width : 540;
  int height = options.height > 0 ? options.height : width * 16 / 9;
  // ZARVENTO_WINDOW_WIDTH opens the window that wide (the height follows at 9:16): screenshots at
  // the 1080×1920 reference.
  if (const char* wanted = std::getenv("ZARVENTO_WINDOW_WIDTH"); wanted && !options.offscreen) {
    // Text that is not a number reads as 0 and falls outside the range, so the requested size
    // stays. A value of 1080 gives a height of 1920.
    int w = std::atoi(wanted);
    if (w >= 180 && w <= 4320) width = w, height = w * 16 / 9;
  }

  // Scaled pictures and texts are filtered, not blocky.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!TTF_WasInit() && TTF_Init() != 0) return Error{SdlError("cannot start SDL_ttf")};
  r->_ttfStarted = true;
  if (options.offscreen) {
    // This format has the byte order of RenderTexture, the same one ReadViewport asks for. The
    // software renderer draws straight into the surface, so this branch starts no video subsystem.
    r->_surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->_surface) return Error{SdlError("cannot make the off-screen surface")};
    r->_renderer = SDL_CreateSoftwareRenderer(r->_surface);
    if (!r->_renderer) return Error{SdlError("cannot make the off-screen renderer")};
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return Error{SdlError("no display for a window")};
    // Set only after the start succeeded, so the destructor stops only what was started.
    r->_videoStarted = true;
    r->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!r->_window) return Error{SdlError("cannot open the window")};
    SDL_SetWindowMinimumSize(r->_window, 180, 320);
    r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_ACCELERATED);
    // Without a usable accelerated driver the window is still drawn, in software.
    if (!r->_renderer) r->_renderer = SDL_CreateRenderer(r->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->_renderer) return Error{SdlError("cannot draw into the window")};
  }
  // Fills do not blend by default; with this, a translucent plain box mixes with what lies behind
  // it.
  SDL_SetRenderDrawBlendMode(r->_renderer, SDL_BLENDMODE_BLEND);
  r->_sprites = std::make_unique<SpriteCache>(r->_renderer);
  r->_texts = std::make_unique<TextCache>(r->_renderer);
  // A renderer that cannot open its fonts is not handed out.
  if (Status fonts = r->_texts->Open(kFont, kBoldFont); !fonts) return fonts.error();
  r->_drawer = std::make_unique<SceneDrawer>(*r->_sprites, *r->_texts);
  r->_keyboardStrip = std::make_unique<KeyboardStrip>();
  r->_gate = std::make_unique<RedrawGate>();
  // ZARVENTO_REDRAW_ALWAYS=1 draws every frame, changed or not (to measure what the gate saves).
  if (const char* always = std::getenv("ZARVENTO_REDRAW_ALWAYS"); always && *always == '1') r->_gate.reset();
  // Gives the pointer conversion and Screen real sizes before the first frame is drawn.
  r->UpdateViewport();
  return r;
}

SdlRenderer::~SdlRenderer() {
  // The handler captures this object, so it is removed before anything it would use is torn down.
  if (_renderHandler) MainLoop::Instance().RemovePhaseHandler(_renderHandler);
  // Textures belong to the renderer: free them first.
  _drawer.reset();
  _sprites.reset();
  _texts.reset();
  // The renderer goes before the surface or window it draws into, and the video subsystem last.
  if (_renderer) SDL_DestroyRenderer(_renderer);
  if (_surface) SDL_FreeSurface(_surface);
  if (_window) SDL_DestroyWindow(_window);
  if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlRenderer::driverName() const {
  SDL_RendererInfo info{};
  return SDL_GetRendererInfo(_renderer, &info) == 0 && info.name ? info.name : "unknown";
}

void SdlRenderer::AttachToMainLoop() {
  // A handler already registered makes a second call do nothing; otherwise the loop would draw
  // twice per pass.
  if (_renderHandler) return;
  _renderHandler = MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Render, [this](float) { DrawFrameIfChanged(); });
}

void SdlRenderer::SetPictureSource(std::function<const std::string*(const std::string&)> source) {
  _sprites->SetPictureSource(std::move(source));
}

void SdlRenderer::UpdateViewport() {
  int w = 0, h = 0;
  // The renderer reports output pixels, which can outnumber the window's points on high-DPI
  // screens.
  if (_window) SDL_GetRendererOutputSize(_renderer, &w, &h);
  else w = _surface->w, h = _surface->h;
  // Sizes of at least 1 keep later divisions by them defined.
  _outputWidth = std::max(1, w);
  _outputHeight = std::max(1, h);
  // The largest 9:16 area that fits, centred: the rest stays dark.
  if (static_cast<long long>(_outputWidth) * 16 > static_cast<long long>(_outputHeight) * 9) {
    // The output is wider than 9:16, so the height decides. For 1920 by 1080 the area is 608 by
    // 1080, starting at x 656.
    _viewportHeight = _outputHeight;
    _viewportWidth = std::max(1, static_cast<int>(std::lround(_outputHeight * 9.0 / 16.0)));
  } else {
    _viewportWidth = _outputWidth;
    _viewportHeight = std::max(1, static_cast<int>(std::lround(_outputWidth * 16.0 / 9.0)));
  }
  _viewportX = (_outputWidth - _viewportWidth) / 2;
  _viewportY = (_outputHeight - _viewportHeight) / 2;
  // The game is told the size of the 9:16 area, not of the window with its bars.
  Screen::SetSize(_viewportWidth, _viewportHeight);
}

void SdlRenderer::HandleWindowEvent(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || !_window) return;
  if (_gate) _gate->Invalidate();  // exposed, resized, moved to another display, shown again: draw it anew
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
    int w = event.window.data1, h = event.window.data2;
    // Keep the window itself at 9:16 where the window manager lets us; letterboxing covers the rest.
    int wantedHeight = static_cast<int>(std::lround(w * 16.0 / 9.0));
    // The tolerance of two pixels absorbs rounding, so the size event caused by this call does not
    // set off another. A width of 600 asks for 1067; maximised windows are left alone.
    if (std::abs(wantedHeight - h) > 2 && !(SDL_GetWindowFlags(_window) & SDL_WINDOW_MAXIMIZED)) SDL_SetWindowSize(_window, w, wantedHeight);
  }
  // Done at once and not at the next frame, so pointer events arriving in between are converted
  // with the new sizes.
  if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) UpdateViewport();
}

Vector2 SdlRenderer::WindowPointToCanvas(float x, float y) const {
  // Window points differ from output pixels on high-DPI screens.
  float scaleX = 1, scaleY = 1;
  if (_window) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (ww > 0 && wh > 0) {
      scaleX = static_cast<float>(_outputWidth) / ww;
      scaleY = static_cast<float>(_outputHeight) / wh;
    }
  }
  float px = x * scaleX - _viewportX, py = y * scaleY - _viewportY;
  // The inverse of the drawer's canvas-to-pixel step, including the flip of y. With a 540 by 960
  // area at the origin and a scale of 1, point (270, 240) becomes (540, 1440). Points on the bars
  // give values outside the canvas and are not clamped.
  return {px / _viewportWidth * 1080.0f, 1920.0f - py / _viewportHeight * 1920.0f};
}

// Returns false only when the gate finds nothing new; then nothing is painted and the report is
// left as it was. A null gate forces painting, and a non-null report also turns on the drawer's
// detail fields.
bool SdlRenderer::Draw(FrameReport* report, RedrawGate* gate) {
  UpdateViewport();
  std::vector<DrawItem> items;
  items.reserve(256);
  SceneDrawer::Viewport viewport{static_cast<float>(_viewportX), static_cast<float>(_viewportY), static_cast<float>(_viewportWidth),
                                 static_cast<float>(_viewportHeight)};
  _drawer->Build(viewport, items, report != nullptr);
  // The strip comes after the scene so that it lies on top, and it relies on the viewport Build
  // has just stored in the drawer.
  _keyboardStrip->AppendTo(*_drawer, items);
  // The signature is taken from the finished list, so a skipped frame still pays for building it
  // but not for painting or blurring.
  if (gate && !gate->ShouldDraw(RedrawGate::Signature(items, _viewportWidth, _viewportHeight))) return false;

  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SDL_Color bg = ToSdl(kBackground);
  SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, 255);
  SDL_Rect area{_viewportX, _viewportY, _viewportWidth, _viewportHeight};
  // The whole output was cleared to black and only the game area gets the background colour, which
  // leaves the bars black.
  SDL_RenderFillRect(_renderer, &area);

  bool blurred = false;
  // Hands the picture painted so far to the active effects. The flag is set first, so this runs at
  // most once a frame even if reading back fails; the effects are then not called. Without effects
  // the slow read-back is spared.
  auto runBlur = [this, &blurred]() {
    blurred = true;
    std::vector<IFrameEffect*> effects = IFrameEffect::Active();
    if (effects.empty()) return;
    Result<RenderTexture> frame = ReadViewport();
    if (!frame) return;
    for (IFrameEffect* effect : effects) effect->OnRenderImage(frame.value());
  };

  bool clipOn = false;
  SDL_Rect currentClip{};
  int missing = 0;
  for (DrawItem& item : items) {
    // Counted before the transparency test, so the total includes glyphs of texts that are not
    // visible.
    missing += item.missingGlyphs;
    if (item.color.a <= 0.001f) continue;
    SDL_Texture* texture = item.texture;
    if (item.kind == DrawItem::Kind::Blur) {
      // The first blurred element triggers the blur at its place in the order, so what lies behind
      // it is in the copy. It and what follows are not, so an element does not blur itself.
      if (!blurred) runBlur();
      auto image = item.blurMaterial->GetTexture(ImageMaterial::kBlurTexture);
      texture = image ? _sprites->Upload(item.blurMaterial, item.blurMaterial->textureVersion(), *image) : nullptr;
      // The blurred frame is sampled where the element lies on screen.
      for (int i = 0; i < 4; ++i)
        item.uv[i] = {(item.corners[i].x - _viewportX) / _viewportWidth, (item.corners[i].y - _viewportY) / _viewportHeight};
      // Stored back on the item because the report below uses it to tell whether the blurred
      // element was painted.
      item.texture = texture;
      if (!texture) continue;
    }
    // The clip is sent to SDL only when it changes, as neighbouring items often share one. The
    // rectangles are compared only for clipped items, since an unclipped one's has no meaning.
    if (item.clipped != clipOn || (item.clipped && !SDL_RectEquals(&item.clip, &currentClip))) {
      clipOn = item.clipped;
      currentClip = item.clip;
      SDL_RenderSetClipRect(_renderer, clipOn ? &currentClip : nullptr);
    }
    SDL_Color colour = ToSdl(item.color);
    if (DrawRectangle(_renderer, item, texture, colour)) continue;
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i)
      vertices[i] = SDL_Vertex{SDL_FPoint{item.corners[i].x, item.corners[i].y}, colour, SDL_FPoint{item.uv[i].x, item.uv[i].y}};
    // Two triangles sharing the diagonal from the lower-left to the upper-right corner.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, vertices, 4, indices, 6);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  // The blurred copy stays current for the next frame even when nothing showed it in this one.
  if (!blurred) runBlur();
  // The items hold plain texture pointers, so the text cache hears of the frame's end only once
  // they have been painted.
  _texts->EndFrame();
  _lastFrameElements = static_cast<int>(items.size());
  _lastFrameMissingGlyphs = missing;

  if (!report) return true;
  FrameCoverage coverage(_viewportWidth, _viewportHeight);
  const GameObject* lastObject = nullptr;
  std::string lastKind;
  for (const DrawItem& item : items) {
    // Decides what may count as in front. A missing picture or a blur without a texture painted
    // nothing, so it must not hide the elements behind it.
    bool visible = item.color.a > 0.02f && !item.missingSprite && (item.kind == DrawItem::Kind::Quad || item.texture);
    std::array<Vector2, 4> corners;
    // The report is relative to the game area, matching the pixels ReadViewport returns, so the
    // bars' offset is taken off.
    for (int i = 0; i < 4; ++i) corners[i] = {item.corners[i].x - _viewportX, item.corners[i].y - _viewportY};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vector2& p : corners) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    // The nine pieces of a framed picture are one element.
    bool merge = item.object && item.object == lastObject && lastKind == item.reportKind && !report->elements.empty();
    // Only neighbouring items of the same object and kind are joined, by widening the bounds to
    // hold both. Overlay pieces have no object, so they stay separate.
    if (merge) {
      Rect& b = report->elements.back().pixelBounds;
      float x0 = std::min(b.x, minX), y0 = std::min(b.y, minY), x1 = std::max(b.xMax(), maxX), y1 = std::max(b.yMax(), maxY);
      b = {x0, y0, x1 - x0, y1 - y0};
    } else {
      DrawnElement e;
      e.path = item.object ? item.object->path() : "";
      e.kind = item.reportKind;
      e.sprite = item.sprite;
      e.text = item.text;
      e.missingGlyphs = item.missingGlyphs;
      e.pixelSize = item.pixelSize;
      e.missingSprite = item.missingSprite;
      e.pixelCorners = corners;
      e.pixelBounds = {minX, minY, maxX - minX, maxY - minY};
      report->elements.push_back(std::move(e));
    }
    // Remembered before the visibility test, so a transparent piece does not split its element in
    // two.
    lastObject = item.object;
    lastKind = item.reportKind;
    if (!visible) continue;
    int clip[4] = {item.clip.x - _viewportX, item.clip.y - _viewportY, item.clip.w, item.clip.h};
    // The index is that of the element this item just created or joined, so the nine pieces of a
    // frame mark their areas for a single entry.
    coverage.Cover(static_cast<int>(report->elements.size()) - 1, corners, item.clipped ? clip : nullptr);
  }
  report->front = coverage.Take();
  return true;
}

Result<RenderTexture> SdlRenderer::ReadViewport() {
  RenderTexture frame(_viewportWidth, _viewportHeight);
  SDL_Rect area{_viewportX, _viewportY, _viewportWidth, _viewportHeight};
  // Rows are packed without padding, hence the pitch of four bytes per pixel. Callers read before
  // presenting, as SDL does not promise the contents afterwards.
  if (SDL_RenderReadPixels(_renderer, &area, SDL_PIXELFORMAT_RGBA32, frame.data(), _viewportWidth * 4) != 0)
    return Error{SdlError("cannot read the frame back")};
  return frame;
}

void SdlRenderer::DrawFrame() {
  // A minimised window shows nothing, so the work is spared.
  if (_window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)) return;
  Draw(nullptr);
  if (_window) SDL_RenderPresent(_renderer);
}

bool SdlRenderer::DrawFrameIfChanged() {
  if (_window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_MINIMIZED)) return false;
  // A skipped frame is not presented either, so the window keeps its last picture. Time spent
  // minimised counts as neither drawn nor skipped.
  if (!Draw(nullptr, _gate.get())) {
    ++_framesSkipped;
    return false;
  }
  ++_framesDrawn;
  if (_window) SDL_RenderPresent(_renderer);
  return true;
}

// Draws without the gate, so there is a full report even if nothing changed, and without
// presenting, so the window does not show the captured frame.
Result<FrameReport> SdlRenderer::Capture() {
  FrameReport report;
  Draw(&report);
  Result<RenderTexture> pixels = ReadViewport();
  if (!pixels) return pixels.error();
  report.pixels = std::move(pixels.value());
  return report;
}

namespace {

Status WritePng(const RenderTexture& pixels, const std::string& file) {
  // The surface borrows the pixels without copying, so they have to outlive it. The cast only
  // satisfies SDL's signature, as saving reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), pixels.width(), pixels.height(), 32,
                                                            pixels.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return Error{SdlError("cannot wrap the frame")};
  int saved = IMG_SavePNG(surface, file.c_str());
  // Freed before the result is looked at, so both outcomes release it; the borrowed pixels stay
  // with their owner.
  SDL_FreeSurface(surface);
  if (saved != 0) return Error{"cannot write " + file + ": " + IMG_GetError()};
  return Unit{};
}

nlohmann::json ReportJson(const FrameReport& report) {
  nlohmann::json elements = nlohmann::json::array();
  for (const DrawnElement& e : report.elements) {
    const Rect& b = e.pixelBounds;
    // The centre is where the report is asked which element is in front; a path other than the
    // element's own shows that something covers it there. Bounds 10, 20, 100, 50 ask at (60, 45).
    int cx = static_cast<int>(b.x + b.width / 2), cy = static_cast<int>(b.y + b.height / 2);
    elements.push_back({{"path", e.path}, {"kind", e.kind}, {"sprite", e.sprite}, {"text", e.text}, {"missingGlyphs", e.missingGlyphs},
                        {"pixelSize", e.pixelSize}, {"missingSprite", e.missingSprite}, {"bounds", {b.x, b.y, b.width, b.height}}, {"frontAtCentre", report.PathAt(cx, cy)}});
  }
  return {{"width", report.pixels.width()}, {"height", report.pixels.height()}, {"missingGlyphs", report.TotalMissingGlyphs()},
          {"elements", elements}};
}

}  // namespace

Status SdlRenderer::Screenshot(const std::string& file) {
  // Only the variable's presence counts, not its value.
  bool withReport = std::getenv("ZARVENTO_FRAME_REPORT") != nullptr;
  FrameReport report;
  Draw(withReport ? &report : nullptr);
  Result<RenderTexture> pixels = ReadViewport();
  if (!pixels) return pixels.error();
  report.pixels = std::move(pixels.value());
  if (Status written = WritePng(report.pixels, file); !written) return written;
  if (withReport) {
    std::ofstream out(file + ".json");
    out << ReportJson(report).dump(1) << '\n';
    // Checked after writing, so a file that could not be opened is caught as well. The picture has
    // been written by then and stays.
    if (!out) return Error{"cannot write " + file + ".json"};
  }
  return Unit{};
}
