#pragma once
// A match was joined: a search, a rejoined running match, the player's own open table.

#include <string>
#include <utility>

class MatchFoundEvent {
 public:
  MatchFoundEvent(std::string matchId, bool isReconnect, bool isCreatedMatch, bool isLobbyMatch)
      : _matchId(std::move(matchId)),
        _isReconnect(isReconnect),
        _isCreatedMatch(isCreatedMatch),
        _isLobbyMatch(isLobbyMatch) {}

  const std::string& MatchId() const { return _matchId; }
  bool IsReconnect() const { return _isReconnect; }
  bool IsCreatedMatch() const { return _isCreatedMatch; }
  bool IsLobbyMatch() const { return _isLobbyMatch; }

 private:
  std::string _matchId;
  bool _isReconnect;
  bool _isCreatedMatch;
  bool _isLobbyMatch;
};
