/*
 * Turns a PlayerStatus into its name, and its number text back into a status. Both directions fall
 * back to Offline for values they do not know.
 */
#include "core/PlayerStatus.h"

std::string_view PlayerStatusName(PlayerStatus status) {
  switch (status) {
    case PlayerStatus::Online: return "Online";
    case PlayerStatus::InGame: return "InGame";
    case PlayerStatus::Offline: break;
  }
  return "Offline";
}

PlayerStatus PlayerStatusFromText(std::string_view text) {
  if (text == "1") return PlayerStatus::Online;
  if (text == "2") return PlayerStatus::InGame;
  return PlayerStatus::Offline;
}
