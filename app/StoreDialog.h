#pragma once
// The store stand-in's purchase dialog in the window: the product and its price, "SATIN AL" and
// "VAZGEÇ", as a phone's store asks before it charges. It is the local store's dialog while it
// lives.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

class GameObject;
class Text;
struct StoreProduct;

class StoreDialog : public Behaviour {
 public:
  GameObject* area = nullptr;
  Text* product = nullptr;
  Text* price = nullptr;

  // Makes this the local store's dialog (no effect with another store).
  void Attach();
  void Show(const StoreProduct& item, std::function<void(bool)> answer);
  void Answer(bool buy);

 protected:
  void OnDestroy() override;

 private:
  std::function<void(bool)> _answer;
};
