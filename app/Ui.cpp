/*
 * Builds the elements that screens are made of by stacking small builders. Element creates an
 * object with a centred rectangle, Panel and Label add an Image or a Text to it, and Box,
 * Backdrop, Icon and MakeButton are presets on top of those. Each builder returns the component or
 * object it made, so a caller can go on adjusting it.
 */
#include "Ui.h"

#include "core/ButtonLogger.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"

namespace Ui {

GameObject* Screen(const std::string& name, bool active) {
  GameObject* screen = Scene::CreateCanvas(name);
  screen->SetActive(active);
  return screen;
}

GameObject* Element(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
  GameObject* o = GameObject::Create(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->sizeDelta = {w, h};
  rect->SetAnchoredPosition({x, y});
  return o;
}

GameObject* Fill(const std::string& name, GameObject* parent) {
  GameObject* o = GameObject::Create(name, parent);
  o->AddComponent<RectTransform>()->StretchToParent();
  return o;
}

Image* Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color color,
             const std::string& sprite, bool blocksTaps) {
  auto* image = Element(name, parent, x, y, w, h)->AddComponent<Image>();
  // Set even when a sprite is given, so the picture presets below pass white.
  image->color = color;
  image->sprite = sprite;
  image->raycastTarget = blocksTaps;
  return image;
}

Text* Label(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& text,
            int fontSize, Color color) {
  auto* label = Element(name, parent, x, y, w, h)->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->bestFit = true;
  return label;
}

Image* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h, bool blocksTaps) {
  return Panel(name, parent, x, y, w, h, Color::white(), "UI/panel", blocksTaps);
}

// Has a fixed size of 1080×1920, where Fill stretches with its parent, and blocks taps through
// Panel's default.
Image* Backdrop(const std::string& name, GameObject* parent) {
  return Panel(name, parent, 0, 0, 1080, 1920, Color::white(), "UI/backdrop");
}

// Lets taps through to whatever lies behind it, so an icon can sit on a button.
Image* Icon(const std::string& name, GameObject* parent, float x, float y, float size, const std::string& icon) {
  return Panel(name, parent, x, y, size, size, Color::white(), "Icons/" + icon, false);
}

// The label is a child of the face, smaller and 4 units above centre: a 300×100 button gets a
// 264×76 label, leaving 18 units at each side, 8 above and 16 below.
Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                   const std::string& label, Color color, int fontSize) {
  const char* sprite = color == kButton ? "UI/button" : color == kButtonDark ? "UI/button_dark" : color == kPanelDark ? "UI/plate" : "";
  // An empty sprite name means no known face matched, and only then does the caller's colour reach
  // the image.
  Image* face = Panel(name, parent, x, y, w, h, *sprite ? Color::white() : color, sprite);
  GameObject* o = face->gameObject();
  auto* button = o->AddComponent<Button>();
  o->AddComponent<ButtonLogger>();
  // Dark ink on the gold face, white on the others.
  Text* text = Label("Label", o, 0, 4, w - 36, h - 24, label, fontSize, color == kButton ? Color::FromBytes(74, 42, 4) : kText);
  text->bold = true;
  return button;
}

}  // namespace Ui
