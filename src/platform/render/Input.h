#pragma once
// The player's hands: mouse and touch, keys and typed text, read from SDL once a frame.
//   - A tap (press and release without dragging) goes to Scene::TapAt at the press point:
//     screen elements front first, then the card colliders; the keyboard strip takes its own
//     taps first while it is open. A drag that starts on a Slider moves its value with the
//     finger; one over a ScrollView scrolls it. What lies behind a dialog, a popup or the strip
//     takes no press: the carousels ask PressBeganOver.
//   - Escape (a phone's back key) runs onBackKey, unless it cancels the open keyboard or ends
//     the edit of a focused input field.
//   - Typed text goes to the open on-screen keyboard, else to the focused input field
//     (Backspace erases, Enter submits).
//   - The window's close button quits the main loop.
// It is also the pointer the lobby's carousels poll, in reference-canvas units.
#include <functional>

#include "platform/render/IPointerInput.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Vector2.h"

union SDL_Event;
class SdlRenderer;

class Input : public IPointerInput {
 public:
  // Canvas units a press may move and still count as a tap.
  static constexpr float kTapSlop = 30;

  explicit Input(SdlRenderer& renderer);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // The app sets it to the screen flow's back-key handler (UIManager::BackKeyPressed).
  std::function<void()> onBackKey;

  // Reads SDL's events at the start of every frame from now on (before tasks and Update).
  void AttachToMainLoop();
  // Reads and handles every waiting SDL event.
  void PollEvents();
  void HandleEvent(const SDL_Event& event);

  // The pointer, as a finger or the mouse button: pressed at a canvas point, moved, released.
  void PointerDown(Vector2 canvasPoint);
  void PointerMove(Vector2 canvasPoint);
  void PointerUp(Vector2 canvasPoint);
  // Escape / back.
  void BackKey();

  bool IsHeld() const override { return _held; }
  bool WasPressedThisFrame() const override { return _held && _pressedFrame == _frame; }
  Vector2 Position() const override { return _position; }
  bool PressBeganOver(const GameObject& area) const override;

 private:
  void SyncTextInput();

  SdlRenderer& _renderer;
  int _frameHandler = 0;
  long long _frame = 0;
  long long _pressedFrame = -1;
  bool _held = false;
  bool _dragging = false;
  bool _textInputOn = false;
  Vector2 _position;
  Vector2 _pressPoint;
  ObjectRef<ScrollView> _scrolled;  // the drag may outlive the list it started on
  ObjectRef<Slider> _slid;          // the slider the press began on
  bool _pressOnStrip = false;
};
