#pragma once
// The friend RPCs: a player's name and picture ("getNameAndPP") and the friend-by-link notice
// ("auto_friend"). A light view on the server core, made for each call.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "core/Outcome.h"

namespace Server {

class ServerCore;

class FriendRpcs {
 public:
  explicit FriendRpcs(ServerCore& core) : _core(core) {}
  // {"user_id"} → {"name", "pp"}; an unknown player is not found.
  Outcome<std::string> GetNameAndPP(const std::string& userId, const std::optional<nlohmann::json>& payload);
  // {"from", "to"}: `from` must be the caller. `to` gets a code-34 notification naming the caller,
  // so that its client accepts the caller's next friend request without asking. Nothing is sent
  // when the two are friends already or `to` blocked the caller.
  Outcome<std::string> AutoFriend(const std::string& userId, const std::optional<nlohmann::json>& payload);

 private:
  ServerCore& _core;
};

}  // namespace Server
