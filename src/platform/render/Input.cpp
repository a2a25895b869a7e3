/*
 * Turns SDL events into one pointer, key actions and typed text. PollEvents hands each waiting
 * event to HandleEvent, then syncs text input; mouse and finger events both end in PointerDown,
 * PointerMove and PointerUp. The press decides who owns the gesture (strip, slider or list), and
 * that choice is kept until release, when a gesture that never became a drag turns into a tap.
 * SceneDrawer::pointer is updated along the way with the pointer's place and whether it is
 * pressed.
 */
#include "platform/render/Input.h"

#include <SDL.h>

#include "platform/loop/MainLoop.h"
#include "platform/render/KeyboardStrip.h"
#include "platform/render/SceneDrawer.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/services/IKeyboard.h"

namespace {

// The front-most active ScrollView under a canvas point.
ScrollView* ScrollViewAt(GameObject& o, Vector2 p) {
  if (!o.activeSelf() || o.isDestroyed()) return nullptr;
  // Later children first, then this object: a nested list wins over the one around it.
  for (int i = o.childCount() - 1; i >= 0; --i)
    if (ScrollView* found = ScrollViewAt(*o.GetChild(i), p)) return found;
  auto* view = o.GetComponent<ScrollView>();
  return view && o.rectTransform() && o.rectTransform()->ContainsCanvasPoint(p) ? view : nullptr;
}

// ... that nothing in front of it (a popup over the list) covers there.
ScrollView* ScrollViewAt(Vector2 p) {
  const auto& roots = Scene::roots();
  // Only the first list found is tested: if something covers it here, the answer is null, and
  // lists further back are not tried.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if ((*it)->GetComponent<Canvas>())
      if (ScrollView* found = ScrollViewAt(**it, p)) return Scene::Reaches(p, *found->gameObject()) ? found : nullptr;
  return nullptr;
}

// The slider a press at a canvas point lands on (its handle included), if it takes taps.
Slider* SliderAt(Vector2 p) {
  GameObject* hit = Scene::HitTest(p);
  return hit ? hit->GetComponent<Slider>() : nullptr;
}

}  // namespace

Input::Input(SdlRenderer& renderer) : _renderer(renderer) {
  // SDL starts with text input on; it follows the keyboard and the focused field instead.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

Input::~Input() {
  // The handler captures this, so it must not outlive the object.
  if (_frameHandler) MainLoop::Instance().RemovePhaseHandler(_frameHandler);
}

void Input::AttachToMainLoop() {
  if (_frameHandler) return;
  // The tween phase is the first of the frame a handler can join: taps land before Update.
  _frameHandler = MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Tweens, [this](float) { PollEvents(); });
}

void Input::PollEvents() {
  // Counted before the events are read, so a press handled below carries this frame's number until
  // the next poll.
  ++_frame;
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  SyncTextInput();
}

void Input::SyncTextInput() {
  bool wanted = _renderer.keyboardStrip().IsOpen() || Scene::focusedInputField();
  if (wanted == _textInputOn || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  _textInputOn = wanted;
  if (wanted) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void Input::HandleEvent(const SDL_Event& event) {
  KeyboardStrip& strip = _renderer.keyboardStrip();
  switch (event.type) {
    case SDL_QUIT:
      MainLoop::Instance().Quit(0);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE && !_held) SceneDrawer::pointer.known = false;
      _renderer.HandleWindowEvent(event);
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL can also report touches as mouse events; those are skipped, or one tap would press
      // twice.
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        PointerDown(_renderer.WindowPointToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID && _held)
        PointerMove(_renderer.WindowPointToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      else if (event.motion.which != SDL_TOUCH_MOUSEID)  // hovering: the buttons under it light up
        SceneDrawer::pointer = {true, false, _renderer.WindowPointToCanvas(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y))};
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        PointerUp(_renderer.WindowPointToCanvas(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come as fractions of the window.
      SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID);
      int w = 0, h = 0;
      if (window) SDL_GetWindowSize(window, &w, &h);
      Vector2 p = _renderer.WindowPointToCanvas(event.tfinger.x * w, event.tfinger.y * h);
      // A finger landing while the pointer is held starts no new press, so the first gesture keeps
      // its owner.
      if (event.type == SDL_FINGERDOWN && !_held) PointerDown(p);
      else if (event.type == SDL_FINGERMOTION && _held) PointerMove(p);
      else if (event.type == SDL_FINGERUP && _held) PointerUp(p);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      InputField* field = Scene::focusedInputField();
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        BackKey();
      } else if (key == SDLK_BACKSPACE) {
        if (strip.IsOpen()) strip.keyboard().Backspace();
        else if (field) field->Backspace();
      } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (strip.IsOpen()) strip.keyboard().Submit();
        else if (field) field->Submit();
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (strip.IsOpen()) strip.keyboard().Type(event.text.text);
      else if (InputField* field = Scene::focusedInputField()) field->Type(event.text.text);
      break;
    default:
      break;
  }
}

void Input::PointerDown(Vector2 p) {
  SceneDrawer::pointer = {true, true, p};
  _held = true;
  _pressedFrame = _frame;
  _position = _pressPoint = p;
  _dragging = false;
  KeyboardStrip& strip = _renderer.keyboardStrip();
  // At most one of the three takes the press: the strip, else a slider, else a list. A slider
  // inside a list thus moves without scrolling it.
  _pressOnStrip = strip.IsOpen() && strip.PanelRect().Contains(p);
  _slid = ObjectRef<Slider>(_pressOnStrip ? nullptr : SliderAt(p));
  _scrolled = ObjectRef<ScrollView>(_pressOnStrip || _slid ? nullptr : ScrollViewAt(p));
}

bool Input::PressBeganOver(const GameObject& area) const {
  // Judged by where the press began, not by where the pointer is now.
  return !_pressOnStrip && Scene::Reaches(_pressPoint, area);
}

void Input::PointerMove(Vector2 p) {
  SceneDrawer::pointer = {true, _held, p};
  Vector2 last = _position;
  _position = p;
  // Once past the slop the gesture stays a drag, even if it returns. Pressed at y 100 and moved to
  // 120, then 140, it scrolls nothing at first, then 40 at once, counted from the press point.
  if (!_dragging && Vector2::Distance(p, _pressPoint) > kTapSlop) {
    _dragging = true;
    last = _pressPoint;  // the scroll follows the finger from where it went down
  }
  if (ScrollView* view = _scrolled.get(); _dragging && view) view->ScrollBy(p - last);
  // A slider follows the finger from its first move: its handle is small.
  if (Slider* slider = _slid.get(); slider && _held) slider->OnDrag(p);
}

void Input::PointerUp(Vector2 p) {
  // Runs while _held is still true: the slider gets the final position, and a release beyond the
  // slop still counts as a drag, not a tap.
  PointerMove(p);
  _held = false;
  SceneDrawer::pointer = {true, false, p};
  _scrolled = {};
  _slid = {};
  if (_dragging) return;
  // The press point is used, as the finger may have shifted a little within the slop.
  if (_pressOnStrip) _renderer.keyboardStrip().Tap(_pressPoint);
  else Scene::TapAt(_pressPoint);
}

void Input::BackKey() {
  KeyboardStrip& strip = _renderer.keyboardStrip();
  // One press undoes one thing: the strip first, then a focused field, and only then the screen's
  // own handler.
  if (strip.IsOpen()) {
    strip.keyboard().Cancel();
    return;
  }
  if (InputField* field = Scene::focusedInputField()) {
    field->DeactivateInputField();
    return;
  }
  if (onBackKey) onBackKey();
}
