#include "screens/FriendPopup.h"

void FriendPopup::Initialize(const std::string&, const std::string&, const std::string&, PopupType popupType,
                             std::function<void()>, std::function<void()>) {
  _popupType = popupType;
}
