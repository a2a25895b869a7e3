#pragma once
// A friend's presence: the status text "0", "1" or "2" (anything else reads as Offline), the
// chips as text and the friend's id.
#include <string>
#include <string_view>
#include <utility>

#include "core/PlayerStatus.h"

class UpdateFriendStatus {
 public:
  UpdateFriendStatus(std::string_view state, std::string chip, std::string uid)
      : _state(PlayerStatusFromText(state)), _uid(std::move(uid)), _chip(std::move(chip)) {}

  PlayerStatus State() const { return _state; }
  const std::string& Uid() const { return _uid; }
  const std::string& Chip() const { return _chip; }

 private:
  PlayerStatus _state;
  std::string _uid;
  std::string _chip;
};
