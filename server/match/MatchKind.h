#pragma once
// How a match came to be; it decides the "game_type" the client sees and who may sit down.
#include <string>

#include "MatchStatePayloads.h"

namespace Server {

enum class MatchKind { Search, Bot, Lobby, Friend, Duello };

inline std::string GameTypeOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::Search:
    case MatchKind::Bot: return Wire::MatchStart::kNormal;
    case MatchKind::Lobby: return Wire::MatchStart::kLobby;
    case MatchKind::Friend:
    case MatchKind::Duello: return Wire::MatchStart::kFriend;
  }
  return Wire::MatchStart::kNormal;
}

}  // namespace Server
