/*
 * Plays whole matches without a person, as a state machine driven by Update. Bus events only
 * record what happened (a match id, an end, a failed search), and the step of the current phase
 * acts on it later. The usual path is Login, Settle, Lobby, Searching, Playing, Ending and back to
 * Lobby, until enough results are counted. A step does at most one tap and returns, then looks at
 * the scene afresh after a pause. Failures go through Fail and Finish, which set the Done phase
 * and report the exit code.
 */
#include "Autoplay.h"

#include <iostream>

#include "AutomationDriver.h"
#include "core/UserModelManager.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "lobby/CarouselView.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "screens/FacebookPopup.h"
#include "screens/FeedbackPopup.h"
#include "screens/FriendPopup.h"
#include "screens/PopupManager.h"
#include "screens/SpecialOfferPopup.h"
#include "screens/StarPopup.h"
#include "screens/UIManager.h"
#include "table/CardManager.h"
#include "table/GameEndManager.h"
#include "table/GameManager.h"

namespace {

// A player's pace: a beat between taps, so every animation a tap starts has begun.
constexpr double kBeat = 0.3;
// After the login, a running match saved before a restart resumes on its own; no search until then.
constexpr double kSettleSeconds = 1.5;
// The longest Settle holds back the lobby for a saved match that does not come up.
constexpr double kResumeLimitSeconds = 60;
// Failed searches allowed since the last counted match; the fifth one ends the run.
constexpr int kSearchAttempts = 5;
// While this preference exists, Settle expects a match to resume. StepPlaying takes its absence as
// one sign that the match is gone.
constexpr const char* kSavedMatchKey = "match_id";

// A path that finds nothing is simply not visible, since IsVisible accepts null.
bool Visible(const std::string& path) { return AutomationDriver::IsVisible(Scene::Find(path)); }

const char* StateName(EndGameEvent::EndState state) {
  switch (state) {
    case EndGameEvent::WIN:
      return "WIN";
    case EndGameEvent::LOSE:
      return "LOSE";
    case EndGameEvent::DRAW:
      break;
  }
  return "DRAW";
}

}  // namespace

// The id "-" stands in for an empty one, so the line keeps its number of fields: "match - WIN
// my=31 opp=20 chips=500".
std::string Autoplay::Line(const MatchResult& r) {
  return "match " + (r.matchId.empty() ? std::string("-") : r.matchId) + " " + StateName(r.state) +
         " my=" + std::to_string(r.myPoints) + " opp=" + std::to_string(r.opponentPoints) +
         " chips=" + std::to_string(r.chips);
}

// The handlers below store their news in fields and tap nothing; the bus can call them at a moment
// when the scene is not ready for a tap.
void Autoplay::OnEnable() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &Autoplay::MatchFound);
  bus.Subscribe(this, &Autoplay::GameCreated);
  bus.Subscribe(this, &Autoplay::MatchEnded);
  bus.Subscribe(this, &Autoplay::SearchFailed);
}

void Autoplay::MatchFound(const MatchFoundEvent& e) { _matchId = e.MatchId(); }

void Autoplay::GameCreated(const CreateGameResponse& e) {
  // An empty id must not wipe the one that MatchFound may have stored.
  if (!e.MatchId().empty()) _matchId = e.MatchId();
  // A game created while an ended match is still uncounted is the next match; StepEnding then
  // skips the way through the lobby.
  if (_ended) _nextMatchCreated = true;
}

// Stores the result at once, with the points still on the table and the id of the match that
// ended. The chips stay unset until CountEndedMatch. The phase does not change here; the steps
// notice _ended themselves.
void Autoplay::MatchEnded(const EndGameEvent& e) {
  _ended = e;
  MatchResult result;
  result.matchId = _matchId;
  result.state = e.State();
  result.myPoints = gm ? gm->MyPoints() : 0;
  result.opponentPoints = gm ? gm->OpponentPoints() : 0;
  _results.push_back(result);
}

void Autoplay::SearchFailed(const MatchmakingFailedEvent&) { _searchFailed = true; }

// --- the steps ----------------------------------------------------------------------------------

void Autoplay::Update() {
  if (_phase == Phase::Done || held) return;
  const double now = Time::time();
  // The pause set by Wait holds the whole step back, time limits included. After a tap at 10.0
  // with a beat of 0.3, nothing is looked at before 10.3.
  if (now < _nextActionAt) return;
  switch (_phase) {
    case Phase::Login:
      StepLogin(now);
      break;
    case Phase::Settle:
      StepSettle(now);
      break;
    case Phase::Lobby:
      StepLobby(now);
      break;
    case Phase::Searching:
      StepSearching(now);
      break;
    case Phase::Playing:
      StepPlaying(now);
      break;
    case Phase::Ending:
      StepEnding(now);
      break;
    case Phase::Done:
      break;
  }
}

void Autoplay::StepLogin(double now) {
  // Both are needed, as ChooseRoom compares the player's chips with the rooms of the catalogue.
  if (UserModelManager::GetUserModel() && !TableManager::Tables().empty()) {
    _phase = Phase::Settle;
    _phaseSince = now;
    return;
  }
  if (now > options.loginLimitSeconds) Fail("no login within " + std::to_string(static_cast<int>(options.loginLimitSeconds)) + " s");
}

void Autoplay::StepSettle(double now) {
  // Tested first, so that a resumed match is played at once instead of waiting out the settling
  // time.
  if (um && um->IsActiveGameArea()) {
    _phase = Phase::Playing;
    _matchSince = now;
    return;
  }
  if (DismissPopup()) return;
  // Without a saved match the lobby opens after 1.5 seconds. With one, Settle waits up to 60
  // seconds for the table to appear, then goes on as if there were none.
  bool waitingForResume = PlayerPrefs::HasKey(kSavedMatchKey) && now - _phaseSince < kResumeLimitSeconds;
  if (now - _phaseSince >= kSettleSeconds && !waitingForResume && !Visible("Loading")) {
    _phase = Phase::Lobby;
    _phaseSince = now;
  }
}

void Autoplay::StepLobby(double now) {
  // The order matters: an uncounted result comes first, then popups that cover the menu, then a
  // match or search already under way. Only when none of these apply does the step start a search
  // of its own.
  if (_ended) {
    _phase = Phase::Ending;
    return;
  }
  if (DismissPopup()) return;
  if (um && um->IsActiveGameArea()) {
    _phase = Phase::Playing;
    _matchSince = now;
    return;
  }
  if (Visible("Matchmaking")) {
    _phase = Phase::Searching;
    _matchSince = now;
    return;
  }
  if (Visible("Lobby")) {
    Tap("Lobby/BackButton");
    return;
  }
  if (!Visible("Menu") || Visible("Loading") || Visible("Intro")) return;

  std::optional<int> room = ChooseRoom();
  // ChooseRoom has already ended the run through Fail when it returns nothing.
  if (!room) return;
  if (Visible("Menu/GameSelection")) {
    // Cleared before the tap, so that an old failure is not charged to the new search.
    _searchFailed = false;
    // If the button takes no tap, the phase stays Lobby and the step tries again after a beat.
    if (Tap(options.points == 51 ? "Menu/GameSelection/FiftyOne" : "Menu/GameSelection/TwentyOne")) {
      _phase = Phase::Searching;
      _matchSince = now;
    }
    return;
  }
  if (!carouselView) {
    Fail("no room carousel on the menu");
    return;
  }
  // One tap per step, and the index is compared again each time. From index 1 to room 3 the arrow
  // is Next until the two are equal; only then is the play button tapped.
  if (carouselView->current_index != *room) {
    Tap(carouselView->current_index < *room ? "Menu/Rooms/Next" : "Menu/Rooms/Previous");
    return;
  }
  Tap("Menu/PlayButton");
}

void Autoplay::StepSearching(double now) {
  if (_ended) {
    _phase = Phase::Ending;
    return;
  }
  if (um && um->IsActiveGameArea()) {
    // _matchSince keeps its value, so the time spent searching counts against the match limit too.
    // With a limit of 600 seconds, a search of 40 leaves 560 for play.
    _phase = Phase::Playing;
    return;
  }
  if (_searchFailed) {
    // The flag is consumed so that one failure counts once. The count survives the return to the
    // lobby and is cleared only by CountEndedMatch.
    _searchFailed = false;
    if (++_failedSearches >= kSearchAttempts) {
      Fail("the search failed " + std::to_string(_failedSearches) + " times");
      return;
    }
    _phase = Phase::Lobby;
    Wait(1);
    return;
  }
  if (now - _matchSince > options.matchLimitSeconds) Fail("no match found within " + std::to_string(static_cast<int>(options.matchLimitSeconds)) + " s");
}

void Autoplay::StepPlaying(double now) {
  // Comes before the time limit, so a match that ended in time is not failed for being noticed
  // late.
  if (_ended) {
    _phase = Phase::Ending;
    return;
  }
  if (now - _matchSince > options.matchLimitSeconds) {
    Fail("the match did not end within " + std::to_string(static_cast<int>(options.matchLimitSeconds)) + " s");
    return;
  }
  if (DismissPopup()) return;
  // The match is gone (a reconnect found it ended: the server lost it): back to the lobby.
  if (um && !um->IsActiveGameArea() && !PlayerPrefs::HasKey(kSavedMatchKey) && Visible("Menu") && !Visible("Loading") &&
      !Visible("Intro")) {
    Err() << "autoplay: match " << _matchId << " was lost; playing another" << std::endl;
    _matchId.clear();
    _phase = Phase::Lobby;
    Wait(1);
    return;
  }
  // The first closed cards cover the table until a tap: a player looks, then taps them away.
  if (Visible("Table/FirstClosedCards")) {
    Tap("Table/FirstClosedCards");
    return;
  }
  if (!gm || !cm || !gm->IsMyTurn() || cm->IsPlayingAnimation()) {
    // -1 means that no turn is being timed. Losing the turn or a running animation restarts the
    // beat, so a card is tapped only after a quiet moment.
    _myTurnSince = -1;
    return;
  }
  // The first card of the hand that takes a tap, a beat after the turn came.
  GameObject* card = nullptr;
  for (GameObject* c : cm->myHand) {
    auto* collider = c->GetComponent<Collider2D>();
    if (c->activeInHierarchy() && collider && collider->enabled) {
      card = c;
      break;
    }
  }
  if (!card) {
    _myTurnSince = -1;
    return;
  }
  // The first step that sees a playable card only notes the time. Noted at 20.0, the tap comes
  // with the first step at or after 20.3.
  if (_myTurnSince < 0) {
    _myTurnSince = now;
    return;
  }
  if (now - _myTurnSince < kBeat) return;
  // Reset before the tap, so the next card needs a full beat of its own.
  _myTurnSince = -1;
  TapObject(card, card->path());
}

void Autoplay::StepEnding(double now) {
  // The end screen's buttons slide in; a player taps "back to the lobby" once it has arrived.
  GameObject* back = Scene::Find("GameEnd/ReturnHolder/ReturnLobby");
  // A rematch or an invitation taken meanwhile (a script's taps): the next match is on the table.
  if (_nextMatchCreated) {
    // _matchId is left alone on this path, because GameCreated may already have put the new
    // match's id there. CountEndedMatch can also end the run, hence the phase test after it.
    CountEndedMatch();
    if (_phase != Phase::Done) {
      _phase = Phase::Playing;
      _matchSince = now;
    }
    return;
  }
  if (DismissPopup()) return;
  // An exact comparison, since the button must stand at its final height; any other value means
  // that it is still sliding.
  if (!AutomationDriver::IsVisible(back) || back->transform().localPosition().y != GameEndManager::kReturnShownY) {
    // _matchSince still dates from this match's start or its search, so the limit covers play and
    // end screen together: 600 seconds of limit give 660 in total.
    if (now - _matchSince > options.matchLimitSeconds + 60) Fail("the end screen never offered the way back");
    return;
  }
  // A failed tap leaves the match uncounted, and the step tries again after a beat.
  if (!TapObject(back, "GameEnd/ReturnHolder/ReturnLobby")) return;
  CountEndedMatch();
  if (_phase == Phase::Done) return;
  _matchId.clear();
  _phase = Phase::Lobby;
  Wait(1);
}

// Closes the books on one match: clears the flags for the next, prints the result line and ends
// the run when the count is reached. Callers must check for Done afterwards and not set another
// phase over it.
void Autoplay::CountEndedMatch() {
  _ended.reset();
  _nextMatchCreated = false;
  _failedSearches = 0;
  if (!_results.empty()) {
    // Read now and not in MatchEnded, so the line shows the balance at the time the end screen is
    // left.
    _results.back().chips = UserModelManager::Chips();
    Out() << Line(_results.back()) << std::endl;
  }
  if (static_cast<int>(_results.size()) >= options.matches) {
    Finish(0);
    return;
  }
}

// --- helpers ----------------------------------------------------------------------------------

bool Autoplay::DismissPopup() {
  // True means that this step is used up, even when closing failed and the run has ended, so
  // callers return at once. Only the last popup of the list is handled; those below it wait for
  // later steps.
  if (!pm || pm->popupList.empty()) return false;
  Popup* top = pm->popupList.back();
  if (!top || !top->gameObject() || !top->gameObject()->activeInHierarchy()) return false;
  Button* button = nullptr;
  // Popups with a closing button of their own are matched by type. For the others cancel is
  // preferred to OK, so a question is declined and not accepted; OK is used only when no cancel
  // area is shown.
  if (auto* p = dynamic_cast<FacebookPopup*>(top)) button = p->closeButton;
  else if (auto* p = dynamic_cast<StarPopup*>(top)) button = p->closeButton;
  else if (auto* p = dynamic_cast<SpecialOfferPopup*>(top)) button = p->close;
  else if (auto* p = dynamic_cast<FriendPopup*>(top)) button = p->friendPopupCancelButton;
  else if (auto* p = dynamic_cast<FeedbackPopup*>(top)) button = p->cancelButton;
  else if (top->okCancelArea && top->okCancelArea->activeSelf()) button = top->okCancelAreaCancelButton;
  else button = top->okAreaButton;
  std::string what = std::string("the ") + Popup::TypeName(top->GetType()) + " popup";
  if (!button || !TapObject(button->gameObject(), what)) {
    Fail("cannot close " + what);
    return true;
  }
  return true;
}

std::optional<int> Autoplay::ChooseRoom() {
  const auto& rooms = TableManager::Tables();
  const std::int64_t chips = UserModelManager::Chips();
  if (options.room) {
    int r = *options.room;
    // A requested room is a position in the catalogue: with three rooms, 0 to 2 are valid and 3
    // fails. An unaffordable request also fails instead of falling back to another room.
    if (r < 0 || r >= static_cast<int>(rooms.size())) {
      Fail("there is no room " + std::to_string(r) + "; the catalogue has " + std::to_string(rooms.size()));
      return std::nullopt;
    }
    if (chips < rooms[r].Bet()) {
      Fail("room " + std::to_string(r) + " needs " + std::to_string(rooms[r].Bet()) + " chips, the player has " +
           std::to_string(chips));
      return std::nullopt;
    }
    return r;
  }
  // Takes the first match in catalogue order, not the dearest or cheapest room. The bet and the
  // join rule must both allow it.
  for (const auto& room : rooms)
    if (chips >= room.Bet() && !TableManager::CanNotJoinTable(room.Id(), std::to_string(chips))) return room.Id();
  Fail("no room the player can afford with " + std::to_string(chips) + " chips");
  return std::nullopt;
}

bool Autoplay::Tap(const std::string& path) { return TapObject(Scene::Find(path), path); }

bool Autoplay::TapObject(GameObject* object, const std::string& what) {
  // Set before the tap, so that a refused tap is paced as well and not repeated on the next frame.
  Wait(kBeat);
  if (Scene::Tap(object)) return true;
  Err() << "autoplay: " << what << " took no tap" << std::endl;
  return false;
}

// Replaces the earlier pause and does not add to it: Wait(1) right after a tap's 0.3 gives one
// second from now.
void Autoplay::Wait(double seconds) { _nextActionAt = Time::time() + seconds; }

void Autoplay::Fail(const std::string& message) {
  Err() << "autoplay: " << message << std::endl;
  Finish(kFailedExitCode);
}

void Autoplay::Finish(int exitCode) {
  // The first outcome stands. Done is set before the hook is called, and from then on Update
  // returns at once.
  if (_phase == Phase::Done) return;
  _phase = Phase::Done;
  _exitCode = exitCode;
  if (finished) finished(exitCode);
}

// Result lines go here and messages to Err, so the two can be read apart.
std::ostream& Autoplay::Out() const { return out ? *out : std::cout; }

std::ostream& Autoplay::Err() const { return err ? *err : std::cerr; }
