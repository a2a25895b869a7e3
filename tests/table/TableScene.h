#pragma once
// The card table scene the table's tests share: the 52 templates, the deck, the capture areas,
// the banners, the first-closed-cards overlay, the game controller and the card view linked to
// recorders, on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/CardSoundEvent.h"
#include "core/events/EndGameEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/PistiSoundEvent.h"
#include "core/events/PlayMyTimer.h"
#include "core/events/PlayOpponentTimer.h"
#include "core/events/SetTurnEvent.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ThrowCardEvent.h"
#include "core/events/UpdateMyPoint.h"
#include "core/events/UpdateOpponentPoint.h"
#include "core/events/UpdatePileCountEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "support/ProcessState.h"
#include "table/CardManager.h"
#include "table/FirstClosedCards.h"
#include "table/GameManager.h"
#include "table/TableFakes.h"

class Image;

namespace tabletest {

// What the table posted, as the screens and the sound would see it.
struct TableEvents {
  int cardSounds = 0;
  std::vector<bool> myTimer, opponentTimer;
  std::vector<int> pileCounts;
  std::vector<std::string> myPoints, opponentPoints;
  std::vector<bool> turns;  // SetTurnEvent
  std::vector<bool> pistiSounds;
  std::vector<EndGameEvent> endings;
  std::vector<LoadingEvent> loadings;
  std::vector<int> throws;  // ThrowCardEvent: the tapped card's number
  int duelloGivenUp = 0;

  void Subscribe();
  void OnCardSound(const Events::CardSoundEvent&) { ++cardSounds; }
  void OnMyTimer(const PlayMyTimer& e) { myTimer.push_back(e.IsPlay()); }
  void OnOpponentTimer(const PlayOpponentTimer& e) { opponentTimer.push_back(e.IsPlay()); }
  void OnPileCount(const UpdatePileCountEvent& e) { pileCounts.push_back(e.GetCount()); }
  void OnMyPoint(const UpdateMyPoint& e) { myPoints.push_back(e.GetPoint()); }
  void OnOpponentPoint(const UpdateOpponentPoint& e) { opponentPoints.push_back(e.GetPoint()); }
  void OnTurn(const SetTurnEvent& e) { turns.push_back(e.IsMyTurn()); }
  void OnPisti(const Events::PistiSoundEvent& e) { pistiSounds.push_back(e.IsOppositePisti()); }
  void OnEnd(const EndGameEvent& e) { endings.push_back(e); }
  void OnLoading(const LoadingEvent& e) { loadings.push_back(e); }
  void OnThrow(const ThrowCardEvent& e) { throws.push_back(e.GetCardNo()); }
  void OnDuelloGivenUp(const ShowDuelloResponse&) { ++duelloGivenUp; }
};

// A clean scene, bus, clock, preference store and signed-in player for the table's screens.
void ResetTableWorld(const std::string& userId, const nlohmann::json& userValue = nlohmann::json::object());

class TableTest : public ::testing::Test {
 protected:
  static constexpr const char* kMe = "me-123";
  static constexpr const char* kOpponent = "opp-456";

  ProcessState processState;

  void SetUp() override;
  void TearDown() override;

  // A match starts: my hand 17 5 30 44, pile 1 2 3 40, four opponent cards, 8 cards dealt.
  static nlohmann::json MatchStart(bool myTurn = true, const std::string& gameType = "friend");
  void StartMatch(const nlohmann::json& message);
  // The throw as the server reports it back; `extra` adds "whose_collect" and the like.
  void ReportThrow(const std::string& thrower, int card, nlohmann::json extra = nlohmann::json::object());
  // Taps a card of my hand by its number; false when nothing reacted.
  bool TapMyCard(int card);
  // Runs frames until the capture animation is over (at most `seconds`).
  bool RunUntilCollected(double seconds = 2);
  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }
  std::vector<std::string> Names(const std::vector<GameObject*>& cards) const;
  bool HandTappable() const;

  std::vector<std::unique_ptr<GameObject>> templates;
  GameObject* deck = nullptr;
  GameObject* myPileArea = nullptr;
  GameObject* opponentPileArea = nullptr;
  GameObject* pistiArea = nullptr;
  GameObject* newRoundArea = nullptr;
  GameObject* chatToggleArea = nullptr;
  GameObject* inviteArea = nullptr;
  GameObject* overlay = nullptr;
  std::vector<Image*> closedImages;
  CardManager* cm = nullptr;
  GameManager* gm = nullptr;
  FirstClosedCards* firstClosedCards = nullptr;

  FakeNetwork net;
  FakeScreens screens;
  FakeMessages messages;
  FakeInvite invite;
  FakeProfiles profiles;
  TableEvents events;
};

}  // namespace tabletest
