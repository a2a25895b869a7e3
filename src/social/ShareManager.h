#pragma once
// Sharing the game with a friend link, and the friend link that opens the app: the share text
// ends with the web site's "friend.html?" address and the player's user id; a link whose piece
// after the first "?" is a plausible user id asks the friends manager to add that player.
#include <string>

#include "platform/scene/Behaviour.h"
#include "social/IShareManager.h"

class IFriendManager;

class ShareManager : public Behaviour, public IShareManager {
 public:
  static inline const std::string SHARE_TEXT = "Zarvento'da kozlarımızı paylaşalım! Tıkla, arkadaşım ol ve kapışalım! \n ";
  static inline const std::string FRIEND_PATH = "friend.html?";

  IFriendManager* fm = nullptr;

  // Registers the deep-link handler: a link that arrives while the app runs is handled at once.
  void Awake() override;

  // --- IShareManager --------------------------------------------------------------------------
  // Opens the system share sheet with ShareText().
  void Share() override;
  // After login: the link that started the app, when there was one.
  void AddFriendIfNecessary() override;

  void ParseUid(const std::string& link);
  // The text shared: SHARE_TEXT, the web site's friend address and the player's user id.
  static std::string ShareText();
  static std::string FriendLink(const std::string& userId);
  // The user id a link names ("" when none or when it is no plausible id).
  static std::string UidOf(const std::string& link);
};
