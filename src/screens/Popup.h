#pragma once
// The plain popup view: a title, a body text and either one confirm button or a confirm and a
// cancel button. One instance per open popup, cloned from a template by PopupManager.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

class GameObject;
class Button;
class Text;

class Popup : public Cloneable<Popup, Behaviour> {
 public:
  enum class PopupType : std::int32_t {
    NONE = 0,
    DISCONNECT = 1,
    LEAVE = 2,
    DAILY_BONUS = 3,
    FACEBOOK_PRIZE = 4,
    INSUFFICIENT = 5,
    FORCE_UPDATE = 6,
    MATCHMAKING_FAILED = 7,
    SERVER_UPDATE = 8,
    FEEDBACK_RESULT = 9,
    BUY_CHIPS = 10,
    WANT_BE_FRIEND = 11,
    FRIEND_RESPONSE = 12,
    PLAY_WITH_ME = 13,
    PLAY_WITH_ME_RESPONSE = 14,
    DUELLO = 15,
    DUELLO_RESPONSE = 16,
    FEEDBACK = 17,
    FIVE_STARS = 18,
    FIVE_STARS_TEXT = 19,
    FACEBOOK = 20,
    TOO_GOOD = 21,
    FIVE_STAR_SUCCESS = 22,
    NOTIF_PRIZE = 23,
    AD_INFO = 24,
    QUIT = 25,
    CONSTRUCTION = 26,
    SERVER_INFO = 27,
    SPECIAL_OFFER = 28,
    AD_REQUEST = 29,
  };
  // The member name as written into the log ("DISCONNECT"); "" outside the enumeration.
  static const char* TypeName(PopupType type);


  GameObject* okCancelArea = nullptr;
  GameObject* okArea = nullptr;
  Button* okAreaButton = nullptr;
  Button* okCancelAreaOkButton = nullptr;
  Button* okCancelAreaCancelButton = nullptr;
  Text* title = nullptr;
  Text* info = nullptr;

  // The two-button form.
  void Initialize(const std::string& titleText, const std::string& infoText, PopupType popupType,
                  std::function<void()> okCancelAreaOkClicked, std::function<void()> okCancelAreaCancelClicked);
  // The one-button form.
  void Initialize(const std::string& titleText, const std::string& infoText, PopupType popupType,
                  std::function<void()> okAreaClicked);
  PopupType GetType() const { return _popupType; }
  void SetType(PopupType popupType) { _popupType = popupType; }

  void RemapReferences(const CloneMap& map) override;

 protected:
  PopupType _popupType = PopupType::NONE;
};
