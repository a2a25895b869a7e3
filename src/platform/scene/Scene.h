#pragma once
// The scene: its roots, the behaviours' Update and Start, deferred destruction at the end of the
// frame, and hit testing for taps.
//
// Two coordinate spaces: screen elements live under canvas roots (Scene::CreateCanvas) in a
// 1080×1920 reference canvas, origin at the lower-left corner, y up; world objects (cards) live
// under other roots in world units, y up, the view 10 units tall centred on the origin, so the
// canvas maps to x in [-2.8125, 2.8125], y in [-5, 5]. Canvases are drawn over the world.
// Drawing order: canvases in tree order (later over earlier); world objects by depth, a smaller
// z in front, ties in tree order. Hit tests follow the same order, front first.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ObjectRef.h"
#include "platform/scene/Vector2.h"

class Behaviour;
class GameObject;
class InputField;

class Scene {
 public:
  static constexpr float kCanvasWidth = 1080;
  static constexpr float kCanvasHeight = 1920;
  static constexpr float kWorldHeight = 10;

  // The object at a path of names from a root ("Table/MyHand/17"); inactive ones are found
  // too, destroyed ones are not.
  static GameObject* Find(std::string_view path);
  static const std::vector<std::unique_ptr<GameObject>>& roots();
  // A screen root: a Canvas and a RectTransform covering the whole reference canvas.
  static GameObject* CreateCanvas(std::string name);

  static Vector2 CanvasToWorld(Vector2 canvasPoint);
  static Vector2 WorldToCanvas(Vector2 worldPoint);

  // The front-most active screen element that takes a tap at this canvas point: a Button,
  // Toggle, Slider or InputField (or the one a hit child belongs to) that is interactable.
  // Null when nothing takes it, including when an element in front (an Image, a panel) blocks.
  static GameObject* HitTest(Vector2 canvasPoint);
  // Whether a tap at this canvas point comes to `area` (or something inside it) before any
  // element in front of it takes it: false under a dialog, a popup or a panel drawn over the
  // area, when the point lies outside the area, and when the area is inactive.
  static bool Reaches(Vector2 canvasPoint, const GameObject& area);
  // The front-most active object with an enabled Collider2D under this world point.
  static GameObject* HitTestWorld(Vector2 worldPoint);
  // A tap at a canvas point as a player makes it: screen elements first, then (when no screen
  // element is in the way) the world. Returns whether something reacted.
  static bool TapAt(Vector2 canvasPoint);
  // Whatever a tap on that object would do: a Button's click, a Toggle's flip, an InputField's
  // focus, a Collider2D's OnMouseDown. False when the object is missing, inactive or nothing on
  // it reacts. Elements in front of it are not considered.
  static bool Tap(std::string_view path);
  static bool Tap(GameObject* object);

  // The input field that text entry goes to (focused by a tap), null when none.
  static InputField* focusedInputField();
  static void SetFocusedInputField(InputField* field);

  // Tests and shutdown: every object is disabled, destroyed and freed now; tweens are killed.
  static void Reset();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Behaviour;
  friend GameObject* Instantiate(const GameObject&, GameObject*);
  friend void Destroy(GameObject*);
  struct Hit;

  static Scene& Instance();
  Scene();

  void RunUpdate();
  void FreeDestroyed();
  void Register(Behaviour* behaviour);
  void Unregister(Behaviour* behaviour);
  Hit HitScreen(Vector2 canvasPoint) const;

  std::vector<std::unique_ptr<GameObject>> _roots;
  std::vector<Behaviour*> _behaviours;  // in registration order; null slots compacted after Update
  std::vector<GameObject*> _destroyed;  // destroyed this frame, freed at its end
  ObjectRef<InputField> _focused;
  bool _updating = false;
};
