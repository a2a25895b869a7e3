#pragma once
// The loading overlay: a spinning card and a caption, shown and hidden by LoadingEvent.
#include <string>

class GameObject;
class Text;
class LoadingEvent;

class LoadingWidgetManager {
 public:
  static inline const std::string DEFAULT_TEXT = "YÜKLENİYOR";

  GameObject* card = nullptr;
  Text* text = nullptr;

  void Show(const std::string& caption);
  void Hide();
  // Subscribed by the screen flow on the widget's behalf.
  void LoadingEventFlow(const LoadingEvent& e);
};
