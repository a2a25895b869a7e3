#pragma once
// The rating popup: five star buttons that pulse, a prize line and a close button.
#include <functional>
#include <vector>

#include "screens/Popup.h"

class StarPopup : public Cloneable<StarPopup, Popup> {
 public:
  // Index 0 is one star.
  std::vector<Button*> stars;
  Button* closeButton = nullptr;
  GameObject* prizeText = nullptr;

  void Initialize(std::function<void()> open, std::function<void()> close);
  // The text-only version: no prize line.
  void SwitchToJustText();
  void Open(int rate);
  void Close(int rate);
  // Binds the stars (four and five rate, below closes; every star rates under the remote switch)
  // and the close button.
  void BindButtons();
  static constexpr float kPulseScale = 1.3f;
  static constexpr float kPulseSeconds = 1.0f;

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;

 private:
  void Pulse();

  std::function<void()> _openAction;
  std::function<void()> _closeAction;
};
