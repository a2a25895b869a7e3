#pragma once
// The loading overlay: a spinning card and a caption, shown and hidden by LoadingEvent.
#include <string>

#include "platform/scene/Behaviour.h"

class GameObject;
class Text;
class LoadingEvent;

class LoadingWidgetManager : public Behaviour {
 public:
  static inline const std::string DEFAULT_TEXT = "YÜKLENİYOR";

  GameObject* card = nullptr;
  Text* text = nullptr;

  void Show(const std::string& caption);
  void Hide();
  bool IsShown() const;
  // Subscribed by the screen flow on the widget's behalf.
  void LoadingEventFlow(const LoadingEvent& e);

 protected:
  void Start() override;
};
