#pragma once
// The screen flow: which screen the player sees (menu, open tables, matchmaking, table, end
// screen, store, friends, leaderboard, settings, invitations, loading), the table's plates,
// scores, counters and turn timers, the end-of-match sequence, and the offers made on every
// return to the lobby. It also handles the back key.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/INetworkScreens.h"
#include "platform/scene/Behaviour.h"
#include "table/ITableScreenFlow.h"

class GameObject;
class Text;
class Image;
class Button;
class IScreensNetwork;
class IOpenTablesScreen;
class IMatchmakingScreen;
class IEndScreen;
class ITurnTimer;
class IFriendManager;
class ILeaderboardManager;
class ISettingsPanelManager;
class IInviteFriendManager;
class IMessageManager;
class IPurchaseManager;
class IAdManager;
class LoadingWidgetManager;

class LoginResponse;
class MatchFoundEvent;
class StartMatchmakingEvent;
class StartMatchEvent;
class MatchmakingFailedEvent;
class CreateGameResponse;
class ThrownCardResponse;
class CreateNextRoundResponse;
class UpdateMyPoint;
class UpdateOpponentPoint;
class UpdatePileCountEvent;
class PlayMyTimer;
class PlayOpponentTimer;
class EndGameEvent;
class DisconnectEvent;
class UpdateCCUCountEvent;
class InAppInitializedEvent;
class UpdateUserModel;
class UserModelChangedEvent;
class ShowDuelloResponse;
class OpenBuyChipsScreen;
class LoadingEvent;

class UIManager : public Behaviour, public INetworkScreens, public ITableScreenFlow {
 public:
  static inline const std::string FACEBOOK_POPUP_KEY = "can_show_facebook";
  static inline const std::string STAR_POPUP_KEY = "can_show_stars";
  static inline const std::string SPECIAL_OFFER_KEY = "Special_Offer_Key";
  static inline const std::string MATCH_ID_KEY = "match_id";

  // Screens and elements, set by the scene assembly.
  GameObject* menuArea = nullptr;
  IOpenTablesScreen* tableSelectArea = nullptr;
  IMatchmakingScreen* matchmakingManager = nullptr;
  GameObject* gameArea = nullptr;
  GameObject* waitingForOpponentView = nullptr;
  IEndScreen* gameEndManager = nullptr;
  GameObject* storeArea = nullptr;
  IFriendManager* friendPanel = nullptr;
  ILeaderboardManager* top25Area = nullptr;
  ISettingsPanelManager* settingsPanel = nullptr;
  IInviteFriendManager* ifm = nullptr;
  // The invite-friends panel's own object.
  GameObject* ifmArea = nullptr;
  LoadingWidgetManager* loadingWidget = nullptr;
  ITurnTimer* myTimer = nullptr;
  ITurnTimer* opponentTimer = nullptr;
  Text* myPoints = nullptr;
  Text* opponentPoints = nullptr;
  Text* myCardCount = nullptr;
  Text* opponentCardCount = nullptr;
  Text* thrownCardPoint = nullptr;
  Text* pileCount = nullptr;
  Text* myName = nullptr;
  Text* myChips = nullptr;
  Text* opponentName = nullptr;
  Text* opponentChips = nullptr;
  Image* myProfileImage = nullptr;
  Image* opponentProfileImage = nullptr;
  // The default picture (a picture name of Resources).
  std::string defaultImage;
  // One table background per room, in catalogue order.
  std::vector<GameObject*> bgImageList;
  Button* addFriendButton = nullptr;
  GameObject* removeAdButton = nullptr;
  GameObject* storeIcon = nullptr;
  GameObject* campaignAreaBadge = nullptr;
  Text* ccuCount = nullptr;
  IScreensNetwork* nm = nullptr;
  IMessageManager* mm = nullptr;
  IPurchaseManager* pm = nullptr;
  IAdManager* am = nullptr;
  // Loads a picture address into an image (the image cache); null: pictures are not loaded.
  std::function<void(const std::string& url, Image* image)> getImage;
  // Applies the display settings (the renderer sets it): vertical sync and the target frame rate.
  std::function<void(bool vSync, int targetFrameRate)> applyFrameRate;

  // Bound to buttons in the scene, and called by other parts.
  void ShowTableSelect() override;
  void HideTableSelect();
  void ShowTableFromGame();
  void ReturnToLobby(bool quitMatchmaking) override;
  // "İPTAL" of the own table waiting for an opponent: gives it up and goes back where it was opened.
  void CancelWaitingTable();
  void ShowStoreArea();
  void HideStoreArea();
  void ShowFriendPanel();
  void HideFriendPanel();
  void ShowTop25Area();
  void HideTop25Area();
  void ShowSettingsPanel(bool fromLobby);
  void ShowInviteFriendPanel();
  void HideInviteFriendPanel();
  bool IsActiveGameArea() const override;
  void ShowSpecialOfferPopupIfNecessary();
  void SendSpecialOffer();
  void ShowSpecialOfferWhenInitializeInAppSystem();
  void ShowFacebookIfNecessary();
  void ShowFiveStarIfNecessary();
  void PlayMainMusic();
  void StopMainMusic();
  // The back key was pressed this frame (the input layer calls it).
  void BackKeyPressed();

  // Bus handlers.
  void Connected(const LoginResponse& e);
  void FoundMatch(const MatchFoundEvent& e);
  void StartMatchmakingEvent(const ::StartMatchmakingEvent& e);
  void StartMatchEvent(const ::StartMatchEvent& e);
  void MatchmakingFailedEventFlow(const MatchmakingFailedEvent& e);
  void SetUiElements(const CreateGameResponse& e);
  void SetCardCount(const ThrownCardResponse& e);
  void SetCardCount(const CreateNextRoundResponse& e);
  void UpdateMyPointEvent(const UpdateMyPoint& e);
  void UpdateOpponentPointEvent(const UpdateOpponentPoint& e);
  void UpdatePileCountEventFlow(const UpdatePileCountEvent& e);
  void PlayMyTimerProcess(const PlayMyTimer& e);
  void PlayOpponentTimerProcess(const PlayOpponentTimer& e);
  void EndGame(const EndGameEvent& e);
  void Disconnected(const DisconnectEvent& e);
  void UpdateCcuCountEventFlow(const UpdateCCUCountEvent& e);
  void InAppInitializedEventFlow(const InAppInitializedEvent& e);
  void UpdateUserModelFlow(const UpdateUserModel& e);
  void UserModelChangedEvent(const ::UserModelChangedEvent& e);
  void ShowDuelloResponseFlow(const ShowDuelloResponse& e);
  void OpenBuyChipsScreenFlow(const OpenBuyChipsScreen& e);
  // The loading widget's handler, subscribed here on its behalf (it must react while hidden).
  void LoadingEventFlow(const LoadingEvent& e);

  int TotalGamePoint() const { return _totalGamePoint; }
  std::int64_t GamePrize() const { return _gamePrize; }
  bool IsInitializedInApp() const { return _isInitializedInApp; }
  bool IsWaitingSpecialOffer() const { return _isWaitingSpecialOffer; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  Task FrameRateRoutine();
  Task EndGameRoutine(::EndGameEvent e);
  Task SpecialOfferRoutine();
  void ShowAds(const ::EndGameEvent& e);
  bool CanShowLastChance(const ::EndGameEvent& e) const;
  void ShowOnlyBackground(int roomId);
  void ResetGameEndArea();
  // The table the player sat at ended before it started: back to the open tables or the menu,
  // whichever the table was opened from; no end screen.
  void LeaveUnstartedTable();

  bool _playMyTimer = false;
  bool _playOpponentTimer = false;
  float _myTimerValue = 0;
  float _opponentTimerValue = 0;
  std::int64_t _gamePrize = 0;
  std::int32_t _totalGamePoint = 0;
  bool _isInitializedInApp = false;
  bool _isWaitingSpecialOffer = false;
  // The match found last came from the open-tables screen; it has started (its opcode 2 came).
  bool _cameFromTables = false;
  bool _isMatchStarted = false;
};
