#pragma once
// The presence status published to friends; its number, as decimal text, is what the status carries.
#include <string_view>

enum class PlayerStatus : int { Offline = 0, Online = 1, InGame = 2 };

// "Offline", "Online" or "InGame".
std::string_view PlayerStatusName(PlayerStatus status);
// "0", "1" or "2"; anything else reads as Offline.
PlayerStatus PlayerStatusFromText(std::string_view text);
