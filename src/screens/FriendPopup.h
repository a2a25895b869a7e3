#pragma once
// The popup with a player's picture used for friend requests, play invitations and rematches.
#include <functional>
#include <string>

#include "screens/Popup.h"

class Image;

class FriendPopup : public Cloneable<FriendPopup, Popup> {
 public:
  Text* friendPopupTitle = nullptr;
  Text* friendPopupText = nullptr;
  Image* pp = nullptr;
  Button* friendPopupOkButton = nullptr;
  Button* friendPopupCancelButton = nullptr;
  // Loads a picture address into an image (the image cache); null: the picture stays as it is.
  std::function<void(const std::string& url, Image* image)> getImage;

  void Initialize(const std::string& titleText, const std::string& message, const std::string& ppUrl,
                  PopupType popupType, std::function<void()> ok, std::function<void()> cancel);

  void RemapReferences(const CloneMap& map) override;
};
