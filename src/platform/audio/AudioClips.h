#pragma once
// The names of every sound clip of the game. A device loads (or synthesises) a clip under each
// name; the lengths are what the silent device assumes and what a synthesised clip should last.
//
//   card            a card put down or dealt                          ~0.15 s
//   pisti_me        the player's own pişti (a bright fanfare)          ~1.2 s
//   pisti_opponent  the opponent's pişti (a lower, duller sting)       ~1.2 s
//   button          a button tap                                      ~0.08 s
//   win             the match won (or drawn)                          ~2.0 s
//   lose            the match lost                                    ~2.0 s
//   daily_bonus     the daily bonus collected                         ~1.5 s
//   mm_tick         one step of the matchmaking slot                  ~0.05 s
//   mm_found        the opponent found                                ~0.8 s
//   lobby_music     the opening of the lobby music, played once       ~8 s
//   lobby_music_loop the lobby music's body, looped after the opening ~16 s
namespace AudioClips {
inline constexpr const char* Card = "card";
inline constexpr const char* PistiMe = "pisti_me";
inline constexpr const char* PistiOpponent = "pisti_opponent";
inline constexpr const char* Button = "button";
inline constexpr const char* Win = "win";
inline constexpr const char* Lose = "lose";
inline constexpr const char* DailyBonus = "daily_bonus";
inline constexpr const char* MmTick = "mm_tick";
inline constexpr const char* MmFound = "mm_found";
inline constexpr const char* LobbyMusic = "lobby_music";
inline constexpr const char* LobbyMusicLoop = "lobby_music_loop";
}  // namespace AudioClips
