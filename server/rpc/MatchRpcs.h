/*
 * Holds no state beyond a reference to the manager, so each call stands alone and no order between
 * them is needed here.
 */
#pragma once
// The match RPCs: their payloads read and checked, then handed to MatchManager.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/Outcome.h"

namespace Server {

// A forward declaration is enough, since only a reference is stored.
class MatchManager;

class MatchRpcs {
 public:
  explicit MatchRpcs(MatchManager& matches) : _matches(matches) {}
  Outcome<std::string> FindCommon(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> CreateMatch(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> ListMatch(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> PlayWithFriend(const std::string& userId, const std::optional<nlohmann::json>& payload,
                                      bool rematch);

 private:
  // Not owned: the manager must outlive this object.
  MatchManager& _matches;
};

}  // namespace Server
