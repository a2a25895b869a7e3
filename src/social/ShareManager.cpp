/*
 * Joins a fixed invitation and the current player's friend link into one text and hands it to the
 * platform's share service.
 */
#include "social/ShareManager.h"

#include "core/UserModelManager.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"

std::string ShareManager::FriendLink(const std::string& userId) {
  // User id 42 gives an address ending in "friend.html?42".
  return BuildSettings::WebSiteBase() + FRIEND_PATH + userId;
}

std::string ShareManager::ShareText() { return SHARE_TEXT + FriendLink(UserModelManager::UserId()); }

void ShareManager::Share() {
  PistiLogger::Log("Share link opening.");
  PlatformServices::Share().ShareText(ShareText());
}
