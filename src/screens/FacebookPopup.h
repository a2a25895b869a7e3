#pragma once
// The offer to sign in with the social network: a connect button and a close button.
#include <functional>

#include "screens/Popup.h"

class FacebookPopup : public Popup {
 public:
  Button* facebookButton = nullptr;
  Button* closeButton = nullptr;

  void Initialize(std::function<void()> open, std::function<void()> close);

 private:
  std::function<void()> _openAction;
  std::function<void()> _closeAction;
};
