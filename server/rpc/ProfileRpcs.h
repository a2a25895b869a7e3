#pragma once
// The profile RPCs: "profile" (a player's record; looking at another player's profile records
// the caller as a viewer, and the own profile lists its viewers), "replace_device" (moves the
// caller's device to the game account linked to a social-network account, which the caller
// proves with that account's access token) and "facebookPrize" (the one-time chip prize of a
// linked account, one ledger row).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Outcome.h"

namespace Server {

class ServerCore;

class ProfileRpcs {
 public:
  static constexpr int kMaxViewers = 50;
  static constexpr std::int64_t kFacebookPrizeChips = 1000;
  static constexpr const char* kFacebookPrizeReason = "facebook_prize";

  explicit ProfileRpcs(ServerCore& core) : _core(core) {}

  Outcome<std::string> Profile(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> ReplaceDevice(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> FacebookPrize(const std::string& userId);

 private:
  ServerCore& _core;
};

}  // namespace Server
