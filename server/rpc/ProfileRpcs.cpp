/*
 * Builds the JSON answers for looking at a player, moving a device to another game account and
 * paying the one-time chip prize. Each handler checks its input and the accounts involved first
 * and returns a WireError before its first write, so a refused request changes nothing here. The
 * stores behind _core hold all the state: accounts, viewers and the bank ledger. Successful
 * answers go through the Wire payload types and come back as serialized text.
 */
#include "rpc/ProfileRpcs.h"

#include <ctime>

#include "Friends.h"
#include "ProfileRpcPayloads.h"
#include "ServerCore.h"
#include "core/JsonFields.h"
#include "storage/ProfileViewerStore.h"

namespace Server {

using nlohmann::json;

Outcome<std::string> ProfileRpcs::Profile(const std::string& userId, const std::optional<json>& payload) {
  auto id = payload ? JsonFields::String(*payload, Wire::ProfileRequest::kId) : std::nullopt;
  if (!id || id->empty() || id->size() > 128) return WireError::BadInput("\"id\" must name a player");
  auto account = _core.accounts.Find(*id);
  if (!account) return WireError::NotFound("no such player");
  ProfileViewerStore viewers(_core.db);
  const bool own = *id == userId;
  // Recorded only after the account was found, so an unknown id leaves no viewer row, and never
  // for the own profile, so players do not show up in their own list.
  if (!own) viewers.Record(*id, userId, static_cast<std::int64_t>(std::time(nullptr)));

  Wire::ProfileAnswer answer;
  answer.chip = account->chips;
  answer.userName = account->Name();
  answer.facebookId = account->facebookId;
  answer.userId = account->userId;
  answer.gamesPlayed = account->total;
  answer.lost = account->lost;
  answer.wins = account->wins;
  // Who looked is the owner's to know: another player's profile lists none.
  if (own) {
    for (const auto& view : viewers.Latest(*id, kMaxViewers)) {
      json userJson = _core.social.UserJson(view.viewerId);
      // UserJson answers an empty object for an id without an account; such a viewer is left out
      // instead of being read as a User.
      if (userJson.empty()) continue;
      const auto user = Wire::User::Read(userJson);
      answer.viewers.push_back({user.displayName, view.viewerId, view.time, user.avatarUrl});
    }
  }
  return JsonFields::Dump(answer.Write());
}

Outcome<std::string> ProfileRpcs::ReplaceDevice(const std::string& userId, const std::optional<json>& payload) {
  using R = Wire::ReplaceDeviceRequest;
  auto facebookId = payload ? JsonFields::String(*payload, R::kFacebookId) : std::nullopt;
  auto deviceId = payload ? JsonFields::String(*payload, R::kDeviceId) : std::nullopt;
  auto token = payload ? JsonFields::String(*payload, R::kToken) : std::nullopt;
  if (!facebookId || !deviceId || !token || facebookId->empty() || deviceId->empty())
    return WireError::BadInput("\"facebook_id\", \"device_id\" and \"token\" are needed");
  // The token proves the social account; the device must be the caller's own.
  auto social = _core.socialAccounts.Verify(*token, static_cast<std::int64_t>(std::time(nullptr)));
  // A valid token is not enough: it must belong to the very social account the request names.
  if (!social || social->socialId != *facebookId)
    return WireError::Forbidden("the social-network token does not prove this account");
  if (_core.accounts.DeviceOwner(*deviceId) != userId)
    return WireError::Forbidden("the device is not the caller's");
  auto linked = _core.accounts.FindByFacebookId(*facebookId);
  if (!linked) return WireError::NotFound("no game account is linked to this social-network account");
  // Only the device changes hands. Both accounts stay as they are, and the link between the
  // social-network account and its game account is not touched.
  _core.accounts.AttachDevice(*deviceId, linked->userId);
  return JsonFields::Dump(Wire::ReplaceDeviceAnswer{Wire::ReplaceDeviceAnswer::kMoved}.Write());
}

Outcome<std::string> ProfileRpcs::FacebookPrize(const std::string& userId) {
  auto account = _core.accounts.Find(userId);
  if (!account) return WireError::NotFound("no such player");
  if (account->facebookId.empty()) return WireError::WrongState("the account is not linked to a social network");
  std::int64_t balance = 0;
  {
    Database::Transaction transaction(_core.db);
    // The reason and the fixed "once" are the same on each call, which lets the bank tell a
    // repeated claim from a first one. When Credit returns false the flag is not set and balance
    // stays 0, so the answer then carries 0 and not the player's current chips.
    if (_core.bank.Credit(userId, kFacebookPrizeChips, kFacebookPrizeReason, std::string("once"))) {
      _core.accounts.SetFacebookPrize(userId);
      balance = _core.bank.Balance(userId);
    }
    transaction.Commit();
  }
  return JsonFields::Dump(Wire::FacebookPrizeAnswer{balance}.Write());
}

}  // namespace Server
