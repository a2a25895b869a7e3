/*
 * Fills a cloned popup view with its title, body text, kind and button actions, and gives the log
 * a readable name for each kind. The two Initialize overloads write the same texts and kind but
 * switch on different button areas; both go through SetText and Bind, so a view lacking one of
 * these parts still gets the rest. RemapReferences belongs to the cloning step and has to come
 * before Initialize, or the texts and actions would land on the objects of the view that was
 * copied.
 */
#include "screens/Popup.h"

#include <utility>

#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"

const char* Popup::TypeName(PopupType type) {
  switch (type) {
    case PopupType::NONE: return "NONE";
    case PopupType::DISCONNECT: return "DISCONNECT";
    case PopupType::LEAVE: return "LEAVE";
    case PopupType::DAILY_BONUS: return "DAILY_BONUS";
    case PopupType::FACEBOOK_PRIZE: return "FACEBOOK_PRIZE";
    case PopupType::INSUFFICIENT: return "INSUFFICIENT";
    case PopupType::FORCE_UPDATE: return "FORCE_UPDATE";
    case PopupType::MATCHMAKING_FAILED: return "MATCHMAKING_FAILED";
    case PopupType::SERVER_UPDATE: return "SERVER_UPDATE";
    case PopupType::FEEDBACK_RESULT: return "FEEDBACK_RESULT";
    case PopupType::BUY_CHIPS: return "BUY_CHIPS";
    case PopupType::WANT_BE_FRIEND: return "WANT_BE_FRIEND";
    case PopupType::FRIEND_RESPONSE: return "FRIEND_RESPONSE";
    case PopupType::PLAY_WITH_ME: return "PLAY_WITH_ME";
    case PopupType::PLAY_WITH_ME_RESPONSE: return "PLAY_WITH_ME_RESPONSE";
    case PopupType::DUELLO: return "DUELLO";
    case PopupType::DUELLO_RESPONSE: return "DUELLO_RESPONSE";
    case PopupType::FEEDBACK: return "FEEDBACK";
    case PopupType::FIVE_STARS: return "FIVE_STARS";
    case PopupType::FIVE_STARS_TEXT: return "FIVE_STARS_TEXT";
    case PopupType::FACEBOOK: return "FACEBOOK";
    case PopupType::TOO_GOOD: return "TOO_GOOD";
    case PopupType::FIVE_STAR_SUCCESS: return "FIVE_STAR_SUCCESS";
    case PopupType::NOTIF_PRIZE: return "NOTIF_PRIZE";
    case PopupType::AD_INFO: return "AD_INFO";
    case PopupType::QUIT: return "QUIT";
    case PopupType::CONSTRUCTION: return "CONSTRUCTION";
    case PopupType::SERVER_INFO: return "SERVER_INFO";
    case PopupType::SPECIAL_OFFER: return "SPECIAL_OFFER";
    case PopupType::AD_REQUEST: return "AD_REQUEST";
  }
  // Reached when a number cast to PopupType matches no case; callers can append to the result
  // without a null check.
  return "";
}

namespace {

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

// Clears earlier listeners before adding the new one, so a second Initialize on the same view
// replaces the action and one tap does not run two.
void Bind(Button* button, std::function<void()> action) {
  if (!button) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

}  // namespace

void Popup::Initialize(const std::string& titleText, const std::string& infoText, PopupType popupType,
                       std::function<void()> okCancelAreaOkClicked, std::function<void()> okCancelAreaCancelClicked) {
  SetText(title, titleText);
  SetText(info, infoText);
  // The one-button area is not touched here; it keeps the state it was cloned with.
  if (okCancelArea) okCancelArea->SetActive(true);
  _popupType = popupType;
  Bind(okCancelAreaOkButton, std::move(okCancelAreaOkClicked));
  Bind(okCancelAreaCancelButton, std::move(okCancelAreaCancelClicked));
}

void Popup::Initialize(const std::string& titleText, const std::string& infoText, PopupType popupType,
                       std::function<void()> okAreaClicked) {
  SetText(title, titleText);
  SetText(info, infoText);
  if (okArea) okArea->SetActive(true);
  _popupType = popupType;
  Bind(okAreaButton, std::move(okAreaClicked));
}

// Swaps each pointer into the scene for its counterpart in the copy. A pointer field added to this
// class needs a line here too, or a copy would go on using the original's object; _popupType is a
// plain value and needs none.
void Popup::RemapReferences(const CloneMap& map) {
  okCancelArea = map.Remap(okCancelArea);
  okArea = map.Remap(okArea);
  okAreaButton = map.RemapComponent(okAreaButton);
  okCancelAreaOkButton = map.RemapComponent(okCancelAreaOkButton);
  okCancelAreaCancelButton = map.RemapComponent(okCancelAreaCancelButton);
  title = map.RemapComponent(title);
  info = map.RemapComponent(info);
}
