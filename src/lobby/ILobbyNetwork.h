#pragma once
// The server calls the lobby screens make (NetworkManager). The scene assembly hands in
// NetworkManager through a small adapter; tests hand in a recorder. A null link skips the call.
#include <cstdint>
#include <string>

class ILobbyNetwork {
 public:
  virtual ~ILobbyNetwork() = default;
  // The automatic search in a room for a target score.
  virtual void FindMatch(int roomId, int point) = 0;
  // Opens the player's own table; `fromLobby` changes nothing on the server.
  virtual void CreateMatch(int roomId, std::int64_t bet, int points, bool fromLobby) = 0;
  // Sits at a table another player opened (or resumes a saved match instead).
  virtual void JoinGame(const std::string& gameId, std::int64_t bet) = 0;
  // Asks for the open tables of a room; the answer comes back through SetLobbyTableList.
  virtual void ListMatches(int roomId) = 0;
};
