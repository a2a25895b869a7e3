/*
 * Forwards each lobby call unchanged to the NetworkManager it was given, which it does not own;
 * with a null manager the calls silently do nothing.
 */
#include "LobbyNetwork.h"

#include "net/NetworkManager.h"

void LobbyNetwork::FindMatch(int roomId, int point) {
  if (_nm) _nm->FindMatch(roomId, point);
}

void LobbyNetwork::CreateMatch(int roomId, std::int64_t bet, int points, bool fromLobby) {
  if (_nm) _nm->CreateMatch(roomId, bet, points, fromLobby);
}

void LobbyNetwork::JoinGame(const std::string& gameId, std::int64_t bet) {
  if (_nm) _nm->JoinGame(gameId, bet);
}

void LobbyNetwork::ListMatches(int roomId) {
  if (_nm) _nm->ListMatches(roomId);
}
