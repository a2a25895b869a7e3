#pragma once
// How a match came to be; it decides the "game_type" the client sees and who may sit down.
#include <string>

namespace Server {

enum class MatchKind { Search, Bot, Lobby, Friend, Duello };

inline std::string GameTypeOf(MatchKind kind) {
  switch (kind) {
    case MatchKind::Search:
    case MatchKind::Bot: return "normal";
    case MatchKind::Lobby: return "lobby";
    case MatchKind::Friend:
    case MatchKind::Duello: return "friend";
  }
  return "normal";
}

}  // namespace Server
