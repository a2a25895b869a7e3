/*
 * Gathers what a client needs around login and serves a few small session requests. GetLoginData
 * merges the account, the configuration, the bonus state passed in by the caller and the running
 * match, looked up on this node first and then in the cluster. The object keeps no state of its
 * own; it works through references that must outlive it.
 */
#include "rpc/SessionRpcs.h"

#include <ctime>

#include "ServerConfig.h"
#include "LoginData.h"
#include "SessionRpcPayloads.h"
#include "core/JsonFields.h"
#include "match/MatchManager.h"
#include "net/PeerHub.h"
#include "storage/AccountStore.h"

namespace Server {

using nlohmann::json;

Outcome<std::string> SessionRpcs::GetLoginData(const std::string& userId, const std::optional<json>& payload,
                                               const BonusRpcs::DailyBonusState& bonus) {
  auto account = _accounts.Find(userId);
  if (!account) return WireError::NotFound("no such player");
  // The visit's time is kept to the minute: a client asking again and again writes nothing.
  if (std::time(nullptr) - account->lastTime >= kLastTimeResolution) _accounts.TouchLastTime(userId);
  // No payload or no readable version counts as 0. With a minClientVersion of 5, versions 0 to 4
  // set isForce below and 5 does not.
  const std::int64_t version = payload ? JsonFields::Integer(*payload, Wire::LoginDataRequest::kVersion).value_or(0) : 0;
  Wire::LoginData data;
  for (const auto& room : _config.rooms) data.tables.push_back(room.CatalogueText());
  // The values are matched by position, so their order must follow the record's fields.
  data.record = {account->wins,      account->lost,  account->removeAd,      account->lastBuyTime,
                 account->chatBan,   account->Level(), bonus.nextDaily,   account->total,
                 account->facebookPrize, account->feedbackBan};
  data.chip = account->chips;
  data.dailyBonus = bonus.bonus;
  data.userName = account->Name();
  // The cluster is asked only when this node runs no match for the player; an empty matchId tells
  // the client there is none.
  data.matchId = _matches.RunningMatchOf(userId).value_or("");
  if (data.matchId.empty())
    if (auto* cluster = _hub.Cluster()) data.matchId = cluster->RunningMatchElsewhere(userId).value_or("");
  data.facebookId = account->facebookId;
  data.campaignStage = account->campaignStage;
  data.prizes = _config.prizeMultipliers;
  data.isForce = version < _config.minClientVersion;
  data.userId = account->userId;
  data.createTime = account->createTime;
  data.isBuyer = account->isBuyer;
  data.isAdmin = _config.IsAdmin(account->userId);
  return JsonFields::Dump(data.Write());
}

std::string SessionRpcs::RemoteConfig() const { return JsonFields::Dump(json::array({_config.RemoteSettings()})); }

std::string SessionRpcs::OnlineCount() const {
  // In a cluster, the players of every node; this node's own while the bus is out of reach.
  std::optional<std::size_t> everywhere;
  if (auto* cluster = _hub.Cluster()) everywhere = cluster->OnlineEverywhere();
  // The test is for a missing answer, not for zero: a cluster count of 0 is reported as 0.
  const std::size_t count = everywhere ? *everywhere : _hub.OnlineCount();
  return JsonFields::Dump(Wire::OnlineCount{static_cast<std::int64_t>(count)}.Write());
}

Outcome<std::string> SessionRpcs::RegisterPush(const std::string& userId, const std::optional<json>& payload) {
  auto id = payload ? JsonFields::String(*payload, Wire::RegisterPushPayload::kId) : std::nullopt;
  // An empty id passes and replaces the stored one.
  if (!id || id->size() > 256) return WireError::BadInput("\"id\" must be a text of at most 256 characters");
  _accounts.SetPushId(userId, *id);
  return std::string("{}");
}

}  // namespace Server
