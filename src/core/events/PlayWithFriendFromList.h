#pragma once
// Invite this friend from the list, at this bet (decimal text) and room.

#include <string>
#include <utility>

class PlayWithFriendFromList {
 public:
  PlayWithFriendFromList(std::string uid, std::string bet, int suitableRoomId)
      : _uid(std::move(uid)), _bet(std::move(bet)), _suitableRoomId(suitableRoomId) {}

  const std::string& Uid() const { return _uid; }
  const std::string& Bet() const { return _bet; }
  int SuitableRoomId() const { return _suitableRoomId; }

 private:
  std::string _uid;
  std::string _bet;
  int _suitableRoomId;
};
