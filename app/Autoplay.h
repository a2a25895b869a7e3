#pragma once
// Plays whole matches as a player would, through the same taps (--autoplay): waits for the
// login, closes whatever popup opens, picks a room it can afford on the menu's carousel, taps
// play and the target score, throws the first tappable card on its turn, and after the end
// returns to the lobby. After each match it prints
//   match MATCH_ID WIN|LOSE|DRAW my=POINTS opp=POINTS chips=CHIPS
// and after the last one it ends the run with 0. No login, a match that does not end within the
// limit (virtual seconds), a room it cannot afford or a popup it cannot close end it with 1.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EndGameEvent.h"
#include "platform/scene/Behaviour.h"

class GameManager;
class CardManager;
class PopupManager;
class UIManager;
class CarouselView;
class MatchFoundEvent;
class CreateGameResponse;
class MatchmakingFailedEvent;
class GameObject;

class Autoplay : public Behaviour {
 public:
  struct Options {
    int matches = 1;
    std::optional<int> room;  // index in the room catalogue, 0 the cheapest
    int points = 21;          // 21 or 51
    double loginLimitSeconds = 300;
    double matchLimitSeconds = 1800;
  };
  struct MatchResult {
    std::string matchId;
    EndGameEvent::EndState state = EndGameEvent::DRAW;
    int myPoints = 0;
    int opponentPoints = 0;
    std::int64_t chips = 0;
  };
  enum class Phase { Login, Settle, Lobby, Searching, Playing, Ending, Done };

  static constexpr int kFailedExitCode = 1;
  // The result as one line.
  static std::string Line(const MatchResult& result);

  Options options;
  // Set: taps nothing and lets no step run (a script's "autoplay off"); results are still counted.
  bool held = false;
  GameManager* gm = nullptr;
  CardManager* cm = nullptr;
  PopupManager* pm = nullptr;
  UIManager* um = nullptr;
  CarouselView* carouselView = nullptr;
  // Called once: 0 after the last match, 1 on a failure.
  std::function<void(int exitCode)> finished;
  std::ostream* out = nullptr;  // the match lines; null: stdout
  std::ostream* err = nullptr;  // failures; null: stderr

  const std::vector<MatchResult>& Results() const { return _results; }
  Phase CurrentPhase() const { return _phase; }
  bool IsDone() const { return _phase == Phase::Done; }
  int ExitCode() const { return _exitCode; }

  void MatchFound(const MatchFoundEvent& e);
  void GameCreated(const CreateGameResponse& e);
  void MatchEnded(const EndGameEvent& e);
  void SearchFailed(const MatchmakingFailedEvent& e);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void StepLogin(double now);
  void StepSettle(double now);
  void StepLobby(double now);
  void StepSearching(double now);
  void StepPlaying(double now);
  void StepEnding(double now);
  // Taps the dismissing button of the top popup; false when none is open.
  // The ended match counted and printed; Done after the last one.
  void CountEndedMatch();
  bool DismissPopup();
  // The room to play; empty (after failing the run) when there is none.
  std::optional<int> ChooseRoom();
  bool Tap(const std::string& path);
  bool TapObject(GameObject* object, const std::string& what);
  void Wait(double seconds);
  void Fail(const std::string& message);
  void Finish(int exitCode);
  std::ostream& Out() const;
  std::ostream& Err() const;

  Phase _phase = Phase::Login;
  double _nextActionAt = 0;
  double _phaseSince = 0;
  double _matchSince = 0;
  std::string _matchId;
  std::optional<EndGameEvent> _ended;
  // A match was dealt after the last one ended and before its end screen was left.
  bool _nextMatchCreated = false;
  bool _searchFailed = false;
  int _failedSearches = 0;
  double _myTurnSince = -1;
  std::vector<MatchResult> _results;
  int _exitCode = 0;
};
