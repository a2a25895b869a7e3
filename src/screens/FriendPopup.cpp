/*
 * Fills one popup layout with the caller's texts, picture and button actions. Each widget is
 * optional and skipped when null, and the picture is fetched through the getImage hook rather than
 * by the popup itself.
 */
#include "screens/FriendPopup.h"

#include <utility>

#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

void FriendPopup::Initialize(const std::string& titleText, const std::string& message, const std::string& ppUrl,
                             PopupType popupType, std::function<void()> ok, std::function<void()> cancel) {
  if (friendPopupTitle) friendPopupTitle->text = titleText;
  _popupType = popupType;
  // Needs an address, an image and a loader; if one is lacking, the image keeps what it already
  // shows.
  if (!ppUrl.empty() && pp && getImage) getImage(ppUrl, pp);
  if (friendPopupText) friendPopupText->text = message;
  if (friendPopupOkButton) {
    // Clearing first keeps a reused popup from also running the previous caller's action.
    friendPopupOkButton->onClick.RemoveAllListeners();
    friendPopupOkButton->onClick.AddListener(std::move(ok));
  }
  if (friendPopupCancelButton) {
    friendPopupCancelButton->onClick.RemoveAllListeners();
    friendPopupCancelButton->onClick.AddListener(std::move(cancel));
  }
}

void FriendPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  friendPopupTitle = map.RemapComponent(friendPopupTitle);
  friendPopupText = map.RemapComponent(friendPopupText);
  pp = map.RemapComponent(pp);
  friendPopupOkButton = map.RemapComponent(friendPopupOkButton);
  friendPopupCancelButton = map.RemapComponent(friendPopupCancelButton);
}
