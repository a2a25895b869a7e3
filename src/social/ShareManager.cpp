#include "social/ShareManager.h"

#include "core/UserModelManager.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"
#include "social/IFriendManager.h"

namespace {
// A user id is a short run of letters, digits, "-" and "_": anything else a link carries is not one.
bool IsPlausibleId(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
      return false;
  return true;
}
}  // namespace

void ShareManager::Awake() {
  PlatformServices::DeepLink().SetActivatedHandler([this](const std::string& url) { ParseUid(url); });
}

std::string ShareManager::FriendLink(const std::string& userId) {
  return BuildSettings::WebSiteBase() + FRIEND_PATH + userId;
}

std::string ShareManager::ShareText() { return SHARE_TEXT + FriendLink(UserModelManager::UserId()); }

void ShareManager::Share() {
  PistiLogger::Log("Share link opening.");
  PlatformServices::Share().ShareText(ShareText());
}

void ShareManager::AddFriendIfNecessary() {
  const std::string link = PlatformServices::DeepLink().AbsoluteUrl();
  if (!link.empty()) ParseUid(link);
}

std::string ShareManager::UidOf(const std::string& link) {
  const auto first = link.find('?');
  if (first == std::string::npos) return "";
  const auto second = link.find('?', first + 1);
  std::string id = link.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  return IsPlausibleId(id) ? id : "";
}

void ShareManager::ParseUid(const std::string& link) {
  if (link.empty()) return;
  const std::string id = UidOf(link);
  if (id.empty()) return;
  if (fm) fm->AddLinkFriend({id});
}
