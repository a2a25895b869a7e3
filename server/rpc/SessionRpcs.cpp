#include "rpc/SessionRpcs.h"

#include "ServerConfig.h"
#include "SessionRpcPayloads.h"
#include "core/JsonFields.h"
#include "match/MatchManager.h"
#include "net/PeerHub.h"
#include "storage/AccountStore.h"

namespace Server {

using nlohmann::json;

Outcome<std::string> SessionRpcs::GetLoginData(const std::string& userId, const std::optional<json>& payload) {
  auto account = _accounts.Find(userId);
  if (!account) return WireError::NotFound("no such player");
  _accounts.TouchLastTime(userId);
  const std::int64_t version = payload ? JsonFields::Integer(*payload, Wire::LoginDataRequest::kVersion).value_or(0) : 0;
  json tables = json::array();
  for (const auto& room : _config.rooms) tables.push_back(room.CatalogueText());
  json value = {{"wins", account->wins},
                {"lost", account->lost},
                {"remove_ad", account->removeAd},
                {"last_buy_time", account->lastBuyTime},
                {"chatBan", account->chatBan},
                {"level", account->Level()},
                {"next_daily", account->nextDaily},
                {"gamesPlayed", account->total},
                {"facebook_prize", account->facebookPrize},
                {"feedback_ban", account->feedbackBan}};
  json userData = {{"chip", account->chips},
                   {"daily_bonus", account->dailyBonus},
                   {"user_name", account->Name()},
                   {"match_id", _matches.RunningMatchOf(userId).value_or("")},
                   {"facebook_id", account->facebookId},
                   {"campaign_stage", account->campaignStage},
                   {"prizes", _config.prizeMultipliers},
                   {"is_force", version < _config.minClientVersion},
                   {"tables", tables},
                   {"data", json::array({{{"user_id", account->userId},
                                          {"create_time", std::to_string(account->createTime)},
                                          {"value", value}}})}};
  return JsonFields::Dump({{"user_data", userData}, {"user_value", {{"is_buyer", account->isBuyer}}}});
}

std::string SessionRpcs::RemoteConfig() const { return JsonFields::Dump(json::array({_config.RemoteSettings()})); }

std::string SessionRpcs::OnlineCount() const {
  return JsonFields::Dump(Wire::OnlineCount{static_cast<std::int64_t>(_hub.OnlineCount())}.Write());
}

Outcome<std::string> SessionRpcs::RegisterPush(const std::string& userId, const std::optional<json>& payload) {
  auto id = payload ? JsonFields::String(*payload, Wire::RegisterPushPayload::kId) : std::nullopt;
  if (!id || id->size() > 256) return WireError::BadInput("\"id\" must be a text of at most 256 characters");
  _accounts.SetPushId(userId, *id);
  return std::string("{}");
}

}  // namespace Server
