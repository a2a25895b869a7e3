#pragma once
// The local-preference keys of the settings panel's switches. A missing switch reads as on ("1").

namespace Utils {

class Constants {
 public:
  static constexpr const char* SOUND_KEY = "is_open_sound";
  static constexpr const char* CHAT_KEY = "is_open_chat";
  static constexpr const char* FRIEND_INVITE_KEY = "is_open_friend_invite";
  static constexpr const char* GAME_INVITE_KEY = "is_open_game_invite";
  // The value of a switch that is on; also the default of a missing one.
  static constexpr const char* SWITCH_ON = "1";
  static constexpr const char* SWITCH_OFF = "0";
};

}  // namespace Utils
