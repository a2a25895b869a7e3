#pragma once
// The server calls the card table makes. The scene assembly hands in NetworkManager (directly or
// through a small adapter); tests hand in a recorder.
#include <string>

class ITableNetwork {
 public:
  virtual ~ITableNetwork() = default;
  // Match state opcode 3 with the card number.
  virtual void ThrowCard(int cardNo) = 0;
  // Match state opcode 4: the player leaves the running match.
  virtual void LeaveGame() = 0;
  // A new search at this room and target score.
  virtual void FindMatch(int roomId, int point) = 0;
  virtual void ProfileInfoRequest(const std::string& uid) = 0;
  // Credits chips (the amount as a decimal text).
  virtual void AddChip(const std::string& amount) = 0;
  // Credits the last-chance refund of the match just lost (the amount as a decimal text).
  virtual void AddLastChanceChip(const std::string& amount) = 0;
};
