#pragma once
// The RPCs every session makes: login data, remote settings, the online count, the presence
// stream and the push id.
#include <optional>
#include <string>

#include "core/Outcome.h"
#include "nlohmann/json.hpp"
#include "rpc/BonusRpcs.h"

namespace Server {

struct ServerConfig;
class AccountStore;
class MatchManager;
class PeerHub;

class SessionRpcs {
 public:
  // Seconds between two writes of a player's last visit.
  static constexpr std::int64_t kLastTimeResolution = 60;

  SessionRpcs(const ServerConfig& config, AccountStore& accounts, MatchManager& matches, PeerHub& hub)
      : _config(config), _accounts(accounts), _matches(matches), _hub(hub) {}

  // `bonus`: the daily bonus this login granted (0: none) and the seconds until the next one.
  Outcome<std::string> GetLoginData(const std::string& userId, const std::optional<nlohmann::json>& payload,
                                    const BonusRpcs::DailyBonusState& bonus = {});
  std::string RemoteConfig() const;
  std::string OnlineCount() const;
  Outcome<std::string> RegisterPush(const std::string& userId, const std::optional<nlohmann::json>& payload);

 private:
  const ServerConfig& _config;
  AccountStore& _accounts;
  MatchManager& _matches;
  PeerHub& _hub;
};

}  // namespace Server
