/*
 * Switches the menu, table list, game, store and end screens on and off in answer to direct calls
 * and bus events. The handlers subscribed in OnEnable carry a match from found, through started
 * and its table data, to its end, sharing _isMatchStarted, _cameFromTables, _gamePrize and the
 * saved match id. A result is shown only if SetUiElements ran first; otherwise EndGame just leaves
 * the table. Update runs both turn timers from flags that events set. ReturnToLobby also decides
 * which popups are due.
 */
#include "screens/UIManager.h"

#include <algorithm>
#include <cstdlib>

#include "core/UserModelManager.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/EndGameEvent.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LostGameSoundEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/OpenBuyChipsScreen.h"
#include "core/events/PlayMainMusicEvent.h"
#include "core/events/PlayMyTimer.h"
#include "core/events/PlayOpponentTimer.h"
#include "core/events/QuitAppEvent.h"
#include "core/events/ShouldShowCampaignEvent.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ShowFacebookPopup.h"
#include "core/events/ShowFiveStarPopup.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/StartMatchEvent.h"
#include "core/events/StartMatchmakingEvent.h"
#include "core/events/UpdateCCUCountEvent.h"
#include "core/events/UpdateMyPoint.h"
#include "core/events/UpdateOpponentPoint.h"
#include "core/events/UpdatePileCountEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/UserModelChangedEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "core/utils/ChipUtils.h"
#include "economy/IAdManager.h"
#include "economy/IPurchaseManager.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/ThrownCardResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"
#include "screens/IEndScreen.h"
#include "screens/IMatchmakingScreen.h"
#include "screens/IOpenTablesScreen.h"
#include "screens/IScreensNetwork.h"
#include "screens/ISettingsPanelManager.h"
#include "screens/ITurnTimer.h"
#include "screens/LoadingWidgetManager.h"
#include "social/IFriendManager.h"
#include "social/IInviteFriendManager.h"
#include "social/ILeaderboardManager.h"
#include "social/IMessageManager.h"

namespace {

constexpr Color kChipColor = Color::FromBytes(255, 209, 58);
constexpr float kTurnSeconds = 10;

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

bool IsShown(const GameObject* object) { return object && object->activeInHierarchy(); }

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

// Decimal text to chips; anything unreadable is 0.
std::int64_t ParseChips(const std::string& text) {
  char* end = nullptr;
  long long value = std::strtoll(text.c_str(), &end, 10);
  // strtoll leaves end at the start when it finds no number. Text after the digits is ignored, so
  // "120abc" gives 120, and a number too large for 64 bits is clamped to the limit.
  return end == text.c_str() ? 0 : value;
}

void PostHideLoading() { EventBus::Instance().Post(LoadingEvent(false, LoadingWidgetManager::DEFAULT_TEXT)); }

// Elapsed time is cut to whole seconds before the subtraction: 3.7 gives 10 - 3 = 7, and anything
// past ten seconds stays at 0.
int SecondsLeft(float elapsed) { return std::max(0, static_cast<int>(kTurnSeconds) - static_cast<int>(elapsed)); }

}  // namespace

// --- lifecycle --------------------------------------------------------------------------------

void UIManager::Awake() { StartTask(FrameRateRoutine()); }

Task UIManager::FrameRateRoutine() {
  co_await Task::Wait(1.0);
  // The hook is looked at only after the wait, so one assigned during that first second is still
  // used.
  if (applyFrameRate) applyFrameRate(false, 60);
}

void UIManager::OnEnable() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &UIManager::Connected);
  bus.Subscribe(this, &UIManager::FoundMatch);
  bus.Subscribe(this, &UIManager::StartMatchmakingEvent);
  bus.Subscribe(this, &UIManager::StartMatchEvent);
  bus.Subscribe(this, &UIManager::MatchmakingFailedEventFlow);
  bus.Subscribe(this, &UIManager::SetUiElements);
  // The other subscriptions take their event type from the handler's parameter. SetCardCount is
  // overloaded for two events, so these two calls must name the type to pick the right overload.
  bus.Subscribe<ThrownCardResponse>(this, &UIManager::SetCardCount);
  bus.Subscribe<CreateNextRoundResponse>(this, &UIManager::SetCardCount);
  bus.Subscribe(this, &UIManager::UpdateMyPointEvent);
  bus.Subscribe(this, &UIManager::UpdateOpponentPointEvent);
  bus.Subscribe(this, &UIManager::UpdatePileCountEventFlow);
  bus.Subscribe(this, &UIManager::PlayMyTimerProcess);
  bus.Subscribe(this, &UIManager::PlayOpponentTimerProcess);
  bus.Subscribe(this, &UIManager::EndGame);
  bus.Subscribe(this, &UIManager::Disconnected);
  bus.Subscribe(this, &UIManager::UpdateCcuCountEventFlow);
  bus.Subscribe(this, &UIManager::InAppInitializedEventFlow);
  bus.Subscribe(this, &UIManager::UpdateUserModelFlow);
  bus.Subscribe(this, &UIManager::UserModelChangedEvent);
  bus.Subscribe(this, &UIManager::ShowDuelloResponseFlow);
  bus.Subscribe(this, &UIManager::OpenBuyChipsScreenFlow);
  bus.Subscribe(this, &UIManager::LoadingEventFlow);
}

void UIManager::Start() { Tween::SetCapacity(200, 125); }

void UIManager::Update() {
  float dt = Time::deltaTime();
  // A stopped timer falls back to 0 on the next frame, so when its flag is set again the countdown
  // starts from the full ten seconds.
  _myTimerValue = _playMyTimer ? _myTimerValue + dt : 0;
  _opponentTimerValue = _playOpponentTimer ? _opponentTimerValue + dt : 0;
  if (myTimer) myTimer->SetTime(SecondsLeft(_myTimerValue));
  if (opponentTimer) opponentTimer->SetTime(SecondsLeft(_opponentTimerValue));
}

// Back posts the quit event only when no game is on screen and no search is active; in those two
// states the key does nothing.
void UIManager::BackKeyPressed() {
  if (IsActiveGameArea()) return;
  if (matchmakingManager && matchmakingManager->IsActive()) return;
  EventBus::Instance().Post(QuitAppEvent());
}

// --- screens ----------------------------------------------------------------------------------

void UIManager::ShowTableSelect() {
  SetActive(menuArea, false);
  if (tableSelectArea) tableSelectArea->Show();
}

void UIManager::HideTableSelect() {
  SetActive(menuArea, true);
  if (tableSelectArea) tableSelectArea->Hide();
}

void UIManager::ResetGameEndArea() {
  if (gameEndManager) gameEndManager->Hide();
}

// Clears the finished game away as ReturnToLobby does, but ends at the table list with the menu
// hidden and runs none of the lobby's popup checks.
void UIManager::ShowTableFromGame() {
  ResetGameEndArea();
  SetActive(gameArea, false);
  SetActive(menuArea, false);
  PlayMainMusic();
  if (mm) mm->EndChat();
  if (tableSelectArea) tableSelectArea->Show();
}

void UIManager::ReturnToLobby(bool quitMatchmaking) {
  // Callers whose table is already given up or ended pass false, so that no quit request is sent
  // for it.
  if (quitMatchmaking && nm) nm->QuitMatchmaking();
  ResetGameEndArea();
  SetActive(gameArea, false);
  SetActive(menuArea, true);
  PlayMainMusic();
  if (mm) mm->EndChat();
  ShowFacebookIfNecessary();
  ShowFiveStarIfNecessary();
  ShowSpecialOfferPopupIfNecessary();
  // Has to come after the menu is switched on above, because it sends a waiting offer only while
  // menuArea is visible.
  ShowSpecialOfferWhenInitializeInAppSystem();
}

void UIManager::CancelWaitingTable() {
  if (nm) nm->CancelWaitingTable();
  LeaveUnstartedTable();
}

// Clears up a table whose match never began, then picks the player's next screen: the
// failed-search event if the search screen is active, the table list if the match was entered from
// there, and the lobby otherwise.
void UIManager::LeaveUnstartedTable() {
  _isMatchStarted = false;
  PostHideLoading();
  PlayerPrefs::DeleteKey(MATCH_ID_KEY);
  SetActive(waitingForOpponentView, false);
  HideInviteFriendPanel();
  SetActive(gameArea, false);
  if (matchmakingManager && matchmakingManager->IsActive()) {
    // A searched match the server ended before it began: the search screen closes and says so.
    EventBus::Instance().Post(MatchmakingFailedEvent());
    return;
  }
  if (_cameFromTables && tableSelectArea) ShowTableFromGame();
  else ReturnToLobby(false);
}

void UIManager::ShowStoreArea() {
  // Requests are ignored until InAppInitializedEvent has arrived.
  if (!_isInitializedInApp) return;
  SetActive(storeArea, true);
  // This also comes back to UpdateUserModelFlow, which sets the remove-ads button again for the
  // store.
  EventBus::Instance().Post(UpdateUserModel());
}

void UIManager::HideStoreArea() {
  // The menu comes back only if the table list is not active; otherwise both would be on screen
  // together.
  if (!(tableSelectArea && tableSelectArea->IsActive())) SetActive(menuArea, true);
  SetActive(storeArea, false);
}

void UIManager::ShowFriendPanel() {
  if (friendPanel) friendPanel->Show();
}

void UIManager::HideFriendPanel() {
  if (friendPanel) friendPanel->Hide();
}

void UIManager::ShowTop25Area() {
  // Without a leaderboard the menu stays: hiding it would leave the player on an empty screen.
  if (!top25Area) return;
  SetActive(menuArea, false);
  top25Area->Show();
}

void UIManager::HideTop25Area() {
  SetActive(menuArea, true);
  if (top25Area) top25Area->Hide();
}

void UIManager::ShowSettingsPanel(bool fromLobby) {
  if (settingsPanel) settingsPanel->Show(fromLobby);
}

void UIManager::ShowInviteFriendPanel() {
  if (!ifm) return;
  SetActive(ifmArea, true);
  ifm->Show();
}

void UIManager::HideInviteFriendPanel() {
  if (ifm) ifm->Hide(false);
  SetActive(ifmArea, false);
}

bool UIManager::IsActiveGameArea() const { return IsShown(gameArea); }

// Activates the background whose index equals roomId and hides the others. An id outside the list
// hides them all.
void UIManager::ShowOnlyBackground(int roomId) {
  for (std::size_t i = 0; i < bgImageList.size(); ++i) SetActive(bgImageList[i], static_cast<int>(i) == roomId);
}

// The event's flag asks for a stop rather than a start: false plays the music, true ends it.
void UIManager::PlayMainMusic() { EventBus::Instance().Post(Events::PlayMainMusicEvent(false)); }

void UIManager::StopMainMusic() { EventBus::Instance().Post(Events::PlayMainMusicEvent(true)); }

// --- lobby offers -----------------------------------------------------------------------------

void UIManager::ShowFacebookIfNecessary() {
  if (UserModelManager::IsLoggedFacebookBefore() || UserModelManager::IsWhat()) return;
  // The key has three states: absent is undecided, 1 is due and 0 is done. A player without
  // matches gets 1 and sees the popup on the next return, even if still without a match. A player
  // who has matches and no key sees it at once.
  if (PlayerPrefs::HasKey(FACEBOOK_POPUP_KEY)) {
    if (PlayerPrefs::GetInt(FACEBOOK_POPUP_KEY) != 1) return;
  } else if (UserModelManager::TotalPlayed() <= 0) {
    // Before the first match: offered at the next return instead.
    PlayerPrefs::SetInt(FACEBOOK_POPUP_KEY, 1);
    return;
  }
  EventBus::Instance().Post(ShowFacebookPopup());
  PlayerPrefs::SetInt(FACEBOOK_POPUP_KEY, 0);
}

void UIManager::ShowFiveStarIfNecessary() {
  if (UserModelManager::TotalPlayed() <= 1) return;
  // Unlike the check above, an absent key counts as due here. Once the popup has been posted, 0
  // keeps it from coming back, and the line before this one demands at least two matches.
  if (PlayerPrefs::HasKey(STAR_POPUP_KEY) && PlayerPrefs::GetInt(STAR_POPUP_KEY) != 1) return;
  EventBus::Instance().Post(ShowFiveStarPopup());
  PlayerPrefs::SetInt(STAR_POPUP_KEY, 0);
}

void UIManager::ShowSpecialOfferPopupIfNecessary() {
  const auto& tables = TableManager::Tables();
  if (tables.empty()) return;  // no catalogue yet: nothing to compare with
  int count = PlayerPrefs::GetInt(SPECIAL_OFFER_KEY, 0);
  std::int64_t chips = UserModelManager::Chips();
  std::int64_t minimum = tables.front().MinEntrance();
  // Counts the offers made while the player holds less than the first table's minimum entrance.
  // Starting from 0, the counts 0, 1 and 2 pass, so three offers go out and then they stop. Having
  // more chips than the minimum resets the count; having exactly the minimum neither offers nor
  // resets.
  if (count <= 2 && chips < minimum) {
    StartTask(SpecialOfferRoutine());
    PlayerPrefs::SetInt(SPECIAL_OFFER_KEY, count + 1);
  } else if (minimum < chips) {
    PlayerPrefs::SetInt(SPECIAL_OFFER_KEY, 0);
  }
}

Task UIManager::SpecialOfferRoutine() {
  co_await Task::Wait(0.1);
  SendSpecialOffer();
}

void UIManager::SendSpecialOffer() {
  // The price comes from the purchase manager, so until that is ready the offer is only
  // remembered. InAppInitializedEventFlow or a later return to the lobby sends it.
  if (!(pm && pm->IsInitialized())) {
    _isWaitingSpecialOffer = true;
    return;
  }
  if (UserModelManager::IsCampaignOpen()) {
    if (storeIcon) {
      // The pulse below never ends by itself, so the one from an earlier offer is stopped first;
      // otherwise each offer would add another tween to the same icon.
      Tween::KillTweensOf(*storeIcon);
      Tween::Scale(storeIcon->transform(), 1.05f, 0.35f).SetLoops(-1, LoopType::Yoyo);
    }
    SetActive(campaignAreaBadge, true);
  }
  EventBus::Instance().Post(SpecialOfferEvent(pm->GetSpecialOfferPrice()));
}

void UIManager::ShowSpecialOfferWhenInitializeInAppSystem() {
  // With the menu hidden the flag stays set and the offer keeps waiting.
  if (IsShown(menuArea) && _isWaitingSpecialOffer) {
    // Cleared before sending, because SendSpecialOffer sets it again if purchases are still not
    // ready. Clearing it afterwards would lose that.
    _isWaitingSpecialOffer = false;
    SendSpecialOffer();
  }
}

// --- bus handlers -----------------------------------------------------------------------------

void UIManager::Connected(const LoginResponse&) { PlayMainMusic(); }

void UIManager::FoundMatch(const MatchFoundEvent& e) {
  PostHideLoading();
  // Saved for as long as the match is open. EndGameRoutine, LeaveUnstartedTable and the refused
  // rematch each delete it.
  PlayerPrefs::SetString(MATCH_ID_KEY, e.MatchId());
  // Read before the list is told to hide below. LeaveUnstartedTable uses it later to choose
  // between the table list and the lobby.
  _cameFromTables = tableSelectArea && tableSelectArea->IsActive();
  SetActive(menuArea, false);
  if (tableSelectArea) tableSelectArea->Hide();
  ResetGameEndArea();
  // A created match opens the game area at once, with the waiting view on. For other matches the
  // area stays as it is until StartMatchEvent.
  if (e.IsCreatedMatch()) {
    SetActive(gameArea, true);
    SetActive(waitingForOpponentView, true);
  }
}

// The leading :: is needed because inside the class the method's own name hides the event type.
void UIManager::StartMatchmakingEvent(const ::StartMatchmakingEvent&) {
  SetActive(menuArea, false);
  ResetGameEndArea();
}

void UIManager::StartMatchEvent(const ::StartMatchEvent&) {
  StopMainMusic();
  SetActive(menuArea, false);
  SetActive(gameArea, true);
  ShowOnlyBackground(TableManager::CurrentRoomId());
}

void UIManager::MatchmakingFailedEventFlow(const MatchmakingFailedEvent&) {
  PlayMainMusic();
  SetActive(gameArea, false);
  // Chooses by what is already on screen: a visible menu wins and the table list is closed, while
  // an active list without the menu is shown again.
  if (IsShown(menuArea)) {
    if (tableSelectArea) tableSelectArea->Hide();
  } else if (tableSelectArea && tableSelectArea->IsActive()) {
    tableSelectArea->Show();
  } else {
    // A search from the menu hid it; the player must not be left on an empty screen.
    SetActive(menuArea, true);
  }
}

void UIManager::SetUiElements(const CreateGameResponse& e) {
  // From here on EndGame treats the match as played and shows its result.
  _isMatchStarted = true;
  SetText(opponentName, e.OpponentName());
  SetText(opponentChips, Utils::ChipUtils::FormatChip(ParseChips(e.OpponentChips())));
  if (opponentChips) opponentChips->color = kChipColor;
  SetText(myName, e.MyName());
  SetText(myChips, Utils::ChipUtils::FormatChip(ParseChips(e.MyChips())));
  if (myChips) myChips->color = kChipColor;

  SetText(opponentCardCount, std::to_string(e.OpponentCollectCardCount()));
  SetText(myCardCount, std::to_string(e.MyCollectCardCount()));

  UserModelManager::SetOpponentPp(e.OpponentProfileUrl());
  UserModelManager::SetMyPp(e.MyProfileUrl());
  UserModelManager::SetMatchBet(e.GamePrize());

  // Both values outlive this message: point updates bring only a score, so 45 against a stored
  // total of 151 shows as "45/151", and the end screen needs the prize.
  _totalGamePoint = e.GamePoint();
  _gamePrize = e.GamePrize();
  // Must precede ShowOnlyBackground below, which picks the image by the current room.
  TableManager::SetCurrentRoom(e.TableId());

  if (getImage) {
    getImage(e.MyProfileUrl(), myProfileImage);
    getImage(e.OpponentProfileUrl(), opponentProfileImage);
  }

  SetText(opponentPoints, std::to_string(e.OpponentPoints()) + "/" + std::to_string(_totalGamePoint));
  SetText(myPoints, std::to_string(e.MyPoints()) + "/" + std::to_string(_totalGamePoint));

  ShowOnlyBackground(TableManager::CurrentRoomId());
  // Chips are 64-bit throughout, so a balance above 2^31 survives here.
  UserModelManager::SetChips(ParseChips(e.MyChips()));

  if (addFriendButton) {
    // No friends feature in this build: the button could not do anything.
    bool canAdd = friendPanel && !friendPanel->IsMyFriend(e.OpponentId());
    SetActive(addFriendButton->gameObject(), canAdd);
    // The button is reused from match to match. Without this, a tap would also send requests to
    // the opponents of earlier matches.
    addFriendButton->onClick.RemoveAllListeners();
    std::string opponentId = e.OpponentId();
    addFriendButton->onClick.AddListener([this, opponentId] {
      // Hidden on the first tap, so the same opponent can't be asked twice from this button during
      // the match.
      SetActive(addFriendButton->gameObject(), false);
      if (friendPanel) friendPanel->AddFriend({opponentId});
    });
  }

  // The opponent's data is in, so neither the waiting view nor the invitation panel has a use any
  // more.
  SetActive(waitingForOpponentView, false);
  HideInviteFriendPanel();
}

void UIManager::SetCardCount(const ThrownCardResponse& e) {
  // A count of -1 means there is nothing to update, and the label keeps its last number.
  if (e.OpponentCollectCardCount() != -1) SetText(opponentCardCount, std::to_string(e.OpponentCollectCardCount()));
  if (e.MyCollectCardCount() != -1) SetText(myCardCount, std::to_string(e.MyCollectCardCount()));
  // Once the pile has been taken its points no longer lie on the table, so the label goes back to
  // 0.
  SetText(thrownCardPoint, e.isCollect() || e.isPisti() ? "0" : std::to_string(e.ThrownCardPoint()));
}

void UIManager::SetCardCount(const CreateNextRoundResponse&) {
  SetText(opponentCardCount, "0");
  SetText(myCardCount, "0");
  SetText(thrownCardPoint, "0");
}

void UIManager::UpdateMyPointEvent(const UpdateMyPoint& e) {
  SetText(myPoints, e.GetPoint() + "/" + std::to_string(_totalGamePoint));
}

void UIManager::UpdateOpponentPointEvent(const UpdateOpponentPoint& e) {
  SetText(opponentPoints, e.GetPoint() + "/" + std::to_string(_totalGamePoint));
}

void UIManager::UpdatePileCountEventFlow(const UpdatePileCountEvent& e) { SetText(pileCount, std::to_string(e.GetCount())); }

void UIManager::PlayMyTimerProcess(const PlayMyTimer& e) {
  _playMyTimer = e.IsPlay();
  if (myTimer) myTimer->SetShown(_playMyTimer);
}

void UIManager::PlayOpponentTimerProcess(const PlayOpponentTimer& e) {
  _playOpponentTimer = e.IsPlay();
  if (opponentTimer) opponentTimer->SetShown(_playOpponentTimer);
}

void UIManager::EndGame(const ::EndGameEvent& e) {
  // Over before it began (the own table left with "ÇIK"): nothing was played, nothing to show.
  if (!_isMatchStarted) {
    LeaveUnstartedTable();
    return;
  }
  // Cleared before the routine starts, so the end of one match can't start it twice during the
  // half-second wait.
  _isMatchStarted = false;
  StartTask(EndGameRoutine(e));
}

// Takes the event by value: the coroutine goes on after EndGame has returned, when a reference to
// the bus's event might no longer be valid.
Task UIManager::EndGameRoutine(::EndGameEvent e) {
  EventBus::Instance().Post(UpdateUserModel());
  co_await Task::Wait(0.5);

  PostHideLoading();
  PlayerPrefs::DeleteKey(MATCH_ID_KEY);
  if (gameEndManager) gameEndManager->SetShown(true);
  SetActive(gameArea, false);

  if (gameEndManager) {
    // Copied now, because the name label is emptied further down. The labels are the only place
    // this class keeps the two names.
    const std::string opponent = opponentName ? opponentName->text : "";
    // A loss is tested before a draw, so it wins if both are set. Losing and drawing pass the
    // opponent's name and whether the winner's id is a bot; winning passes the player's own name
    // instead.
    if (e.amILost())
      gameEndManager->PlayLose(opponent, _gamePrize, UserModelManager::IsBot(e.WinnerId()));
    else if (e.isDraw())
      gameEndManager->PlayDraw(opponent, _gamePrize, UserModelManager::IsBot(e.WinnerId()));
    else
      gameEndManager->PlayWin(myName ? myName->text : "", _gamePrize);
  }

  SetText(opponentName, "");
  SetText(opponentChips, "");
  if (myProfileImage) myProfileImage->sprite = defaultImage;
  if (opponentProfileImage) opponentProfileImage->sprite = defaultImage;
  // Stops both countdowns here, so they end with the match even if no timer event follows.
  // Clearing the flags matters most, since Update would otherwise start adding time again.
  _myTimerValue = _opponentTimerValue = 0;
  _playMyTimer = _playOpponentTimer = false;
  if (myTimer) myTimer->SetShown(false);
  if (opponentTimer) opponentTimer->SetShown(false);

  EventBus::Instance().Post(ShouldShowCampaignEvent());
  ShowAds(e);
}

bool UIManager::CanShowLastChance(const ::EndGameEvent& e) const {
  // The cheap refusals come first, and am is tested before it is used. The last condition lets the
  // offer appear from a total of six matches onwards.
  return !e.isDraw() && am && am->IsRewardedVideoLoaded() && !UserModelManager::IsBuyer() &&
         UserModelManager::IsActiveLastChance() && UserModelManager::TotalPlayed() > 5;
}

void UIManager::ShowAds(const ::EndGameEvent& e) {
  const bool won = !e.amILost();  // a draw counts as won here
  // Without an ad manager there is no interstitial either; the result sound must still play.
  if (!am || UserModelManager::IsRemoveAdForApple() || UserModelManager::TotalPlayed() < 4) {
    // Three conditions lead into this branch, but only IsRemoveAdForApple can also satisfy
    // CanShowLastChance, which needs an ad manager and more than five matches.
    if (CanShowLastChance(e) && gameEndManager) gameEndManager->ShowLastChance(won, _gamePrize);
    if (won)
      EventBus::Instance().Post(Events::WinGameSoundEvent());
    else
      EventBus::Instance().Post(Events::LostGameSoundEvent());
    return;
  }
  // The callback may run after this method has returned, so it holds its own copies of the event
  // and the result.
  am->ShowInterstitial(won, [this, e, won](bool success) {
    // The conditions are tested when the callback runs and not when the interstitial is requested,
    // so a rewarded video that has loaded in between counts.
    if (success && CanShowLastChance(e) && gameEndManager) gameEndManager->ShowLastChance(won, _gamePrize);
  });
}

void UIManager::Disconnected(const DisconnectEvent& e) {
  // An event not meant to be shown leaves the screens and the match flag as they are.
  if (!e.IsShow()) return;
  // The table is gone; a resumed match starts again with its opcode 2.
  _isMatchStarted = false;
  if (tableSelectArea) tableSelectArea->Hide();
  SetActive(menuArea, true);
  SetActive(gameArea, false);
  HideStoreArea();
  ResetGameEndArea();
  if (friendPanel) friendPanel->Hide();
  if (top25Area) top25Area->Hide();
}

void UIManager::UpdateCcuCountEventFlow(const UpdateCCUCountEvent& e) {
  SetText(ccuCount, "Oyuncu Sayısı : " + std::to_string(e.CcuCount()));
}

void UIManager::InAppInitializedEventFlow(const InAppInitializedEvent&) {
  _isInitializedInApp = true;
  // Purchases can be made from now on, so the remove-ads button appears unless the player already
  // has that.
  SetActive(removeAdButton, !UserModelManager::IsRemoveAd());
  ShowSpecialOfferWhenInitializeInAppSystem();
}

void UIManager::UpdateUserModelFlow(const UpdateUserModel&) {
  // Keeps the button hidden until purchases are ready, even for a player who still sees ads.
  SetActive(removeAdButton, _isInitializedInApp && !UserModelManager::IsRemoveAd());
}

void UIManager::UserModelChangedEvent(const ::UserModelChangedEvent& e) {
  // The event can arrive before a user model exists, and then its chip count is dropped.
  if (UserModelManager::GetUserModel()) UserModelManager::SetChips(e.CurrentChip());
}

void UIManager::ShowDuelloResponseFlow(const ShowDuelloResponse&) {
  // The refused (or unanswered) rematch table is given up as any waiting table is: its saved match
  // goes, or the next room tap would try to rejoin it instead of searching, and the player is
  // online again, or friends' invitations would be dropped as if the player were at a table.
  if (nm) nm->CancelWaitingTable();
  PlayerPrefs::DeleteKey(MATCH_ID_KEY);
  // False, because the waiting table was given up above and there is no search left to quit.
  ReturnToLobby(false);
}

void UIManager::OpenBuyChipsScreenFlow(const OpenBuyChipsScreen&) { ShowStoreArea(); }

void UIManager::LoadingEventFlow(const LoadingEvent& e) {
  if (loadingWidget) loadingWidget->LoadingEventFlow(e);
}
