#include "screens/Popup.h"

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
  return "";
}

void Popup::Initialize(const std::string&, const std::string&, PopupType popupType, std::function<void()>,
                       std::function<void()>) {
  _popupType = popupType;
}

void Popup::Initialize(const std::string&, const std::string&, PopupType popupType, std::function<void()>) {
  _popupType = popupType;
}
