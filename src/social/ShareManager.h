#pragma once
// Sharing the game with a friend link: the share text ends with the web site's "friend.html?"
// address and the player's user id. The link opens the app through FriendLinkOpener.
#include <string>

#include "platform/scene/Behaviour.h"
#include "social/IShareManager.h"

class ShareManager : public Behaviour, public IShareManager {
 public:
  static inline const std::string SHARE_TEXT = "Zarvento'da kozlarımızı paylaşalım! Tıkla, arkadaşım ol ve kapışalım! \n ";
  static inline const std::string FRIEND_PATH = "friend.html?";

  // --- IShareManager --------------------------------------------------------------------------
  // Opens the system share sheet with ShareText().
  void Share() override;
  // The text shared: SHARE_TEXT, the web site's friend address and the player's user id.
  static std::string ShareText();
  static std::string FriendLink(const std::string& userId);
};
