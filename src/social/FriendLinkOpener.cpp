/*
 * Passes the player id found in a link to the friends manager, at once when a user id is known.
 * Otherwise the id waits in _pendingUid until an UpdateUserModel event finds the user id set.
 */
#include "social/FriendLinkOpener.h"

#include "core/UserModelManager.h"
#include "core/events/UpdateUserModel.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/bus/EventBus.h"
#include "platform/services/PlatformServices.h"
#include "social/FriendLink.h"
#include "social/IFriendManager.h"

void FriendLinkOpener::OnEnable() { EventBus::Instance().Subscribe(this, &FriendLinkOpener::OnUserModel); }

void FriendLinkOpener::Start() {
  IDeepLink& links = PlatformServices::DeepLink();
  const std::string started = links.AbsoluteUrl();
  if (!started.empty()) Open(started);
  links.SetActivatedHandler([this](const std::string& url) { Open(url); });
}

void FriendLinkOpener::Open(const std::string& link) {
  if (link.empty()) return;
  auto uid = FriendLink::ParseUid(link);
  if (!uid) {
    PistiLogger::Log("Friend link ignored: no player id in it.");
    return;
  }
  PistiLogger::Log("Friend link opened. UID : " + *uid);
  if (UserModelManager::UserId().empty()) {
    // A later link overwrites the waiting id, so at most one is kept.
    _pendingUid = *uid;  // before the first login: once the record is there
    return;
  }
  if (fm) fm->AddLinkFriend({*uid});
}

void FriendLinkOpener::OnUserModel(const UpdateUserModel&) {
  if (!_pendingUid || UserModelManager::UserId().empty()) return;
  std::string uid = std::move(*_pendingUid);
  // Emptied before the call, so the next user model event doesn't add the same friend again.
  _pendingUid.reset();
  if (fm) fm->AddLinkFriend({uid});
}
