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

Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                   const std::string& label, Color color, int fontSize) {
  Image* face = Panel(name, parent, x, y, w, h, color);
  GameObject* o = face->gameObject();
  auto* button = o->AddComponent<Button>();
  o->AddComponent<ButtonLogger>();
  Text* text = Label("Label", o, 0, 0, w - 20, h - 10, label, fontSize);
  text->bold = true;
  return button;
}

}  // namespace Ui
