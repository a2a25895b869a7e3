#pragma once
// The offer to sign in with the social network: a connect button and a close button.
#include <functional>

#include "screens/Popup.h"

class FacebookPopup : public Cloneable<FacebookPopup, Popup> {
 public:
  Button* facebookButton = nullptr;
  Button* closeButton = nullptr;

  void Initialize(std::function<void()> open, std::function<void()> close);

  void RemapReferences(const CloneMap& map) override;

 private:
  std::function<void()> _openAction;
  std::function<void()> _closeAction;
};
