#pragma once
// The player sits alone at a table created for this friend (empty when no friend was named).

#include <string>
#include <utility>

class PlayWithFriendEvent {
 public:
  explicit PlayWithFriendEvent(std::string uid) : _uid(std::move(uid)) {}

  const std::string& Uid() const { return _uid; }

 private:
  std::string _uid;
};
