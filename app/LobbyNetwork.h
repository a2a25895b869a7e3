#pragma once
// The lobby's server calls on NetworkManager: the scene assembly makes one and hands it to the
// lobby screens as their `nm`.
#include "lobby/ILobbyNetwork.h"

class NetworkManager;

class LobbyNetwork : public ILobbyNetwork {
 public:
  explicit LobbyNetwork(NetworkManager* nm) : _nm(nm) {}

  void FindMatch(int roomId, int point) override;
  void CreateMatch(int roomId, std::int64_t bet, int points, bool fromLobby) override;
  void JoinGame(const std::string& gameId, std::int64_t bet) override;
  void ListMatches(int roomId) override;

 private:
  NetworkManager* _nm;
};
