#pragma once
// The client's one door to the game server: the session (endpoint, device authentication, the
// socket and its watch, login data, remote settings, presence, heartbeat, loss and quitting),
// the match-state messages, and every server call of matches, chips and purchases.
//
// Socket events arrive on the network thread; every one of them is queued to the main loop
// before it touches anything (the closed event's DisconnectEvent included). Server calls run as
// main-loop tasks that nobody awaits: a failed call ends its task silently unless a log line or
// an event is named for it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/PlayerStatus.h"
#include "Friends.h"
#include "Protocol.h"
#include "SocialNetworkMessages.h"
#include "economy/IAdManager.h"
#include "economy/ICampaignManager.h"
#include "economy/IDailyBonusManager.h"
#include "economy/IFTManager.h"
#include "net/BotGameResponse.h"
#include "net/ILobbyTableList.h"
#include "net/INetworkScreens.h"
#include "net/MatchStateInbox.h"
#include "platform/gameserver/IClient.h"
#include "platform/loop/Task.h"
#include "platform/scene/Behaviour.h"
#include "platform/services/IPush.h"
#include "platform/services/ISocialNetwork.h"
#include "social/IFacebookManager.h"
#include "social/IShareManager.h"

class RemoteSettings;
class StartFacebookLoginEvent;

class NetworkManager : public Behaviour {
 public:
  // --- links, set by the scene assembly (null: that feature is not in this build) ------------
  IAdManager* am = nullptr;
  IDailyBonusManager* dbm = nullptr;
  IFTManager* ftm = nullptr;
  IShareManager* sm = nullptr;
  ILobbyTableList* tam = nullptr;
  INetworkScreens* uim = nullptr;
  ICampaignManager* cm = nullptr;
  IFacebookManager* fbm = nullptr;

  static constexpr std::int32_t VERS_CODE = 124;
  static constexpr std::int32_t DIFF_PING = 3;
  static inline const std::string MATCH_ID = "match_id";
  static inline const std::string SHOW_AD = "show_ad";
  static constexpr double kStatusInterval = 10;
  static constexpr double kConnectWatchdogSeconds = 10;
  static constexpr int kConnectTimeoutSeconds = 30;
  // A reconnect after a try that never connected waits until this many seconds after that try
  // began: a server that cannot be reached is tried at a steady pace, not in a tight loop.
  static constexpr double kRetrySpacingSeconds = 3;

  // --- configuration, before Start --------------------------------------------------------
  // The game-server client to use (tests: a ScriptedClient). Without one, Start makes a Client
  // for BuildSettings' server address and key (the configured address, or --server). Called
  // later (the embedded server moved), the next Connect uses the new client.
  void UseClient(std::shared_ptr<IClient> client) { _client = std::move(client); }
  static void SetDebug(bool isDebug) { _isDebug = isDebug; }
  static bool IsDebug() { return _isDebug; }

  NetworkManager() = default;
  ~NetworkManager() override;

  // --- lifecycle ------------------------------------------------------------------------------
  void OnEnable() override;
  void Start() override;
  // The app calls this when it quits: abandons a search, goes offline, starts closing the socket.
  void OnApplicationQuit();

  // --- session (NetworkManager.cpp) ----------------------------------------------------------
  void Connect();
  void FirstConnect();
  // The lost-connection and server-update popups' button.
  void Reconnect();
  bool IsConnected() const;
  bool IsConnecting() const;
  void CloseSocket();
  void CloseSocketReconnect();
  void SendDisconnect();
  void UpdateStatus(PlayerStatus status);
  void UpdateStatusAsync(const std::string& status);
  void GetCCU();
  void GetUserData();
  void PrepareRemoteConfigValues();
  void StartFRSequence();
  const std::shared_ptr<ISocket>& GameSocket() const { return _socket; }
  IClient* Client() const { return _client.get(); }
  const std::optional<::Session>& Session() const { return _session; }
  int CcuRequest() const { return ccuRequest; }
  bool IsMatchmaking() const { return _isMatchmaking; }
  // The social sign-in moved the account: the next socket close connects again (no loss shown).
  void SetReconnectForFacebook(bool value) { _reconnectForFacebook = value; }
  bool LoginFacebookAgain() const { return _loginFacebookAgain; }
  void SetLoginFacebookAgain(bool value) { _loginFacebookAgain = value; }
  void StartFacebookLogin();

  // --- match-state messages (NetworkManager.cpp) ---------------------------------------------
  // One received message, on the main loop: logs it and posts its event.
  void ResponseFactory(const MatchState& message);

  // --- match calls (NetworkManagerMatch.cpp) ---------------------------------------------------
  // Opcode 3 with the card's number (a tapped card, through the table's ITableNetwork).
  void ThrowCard(int cardNo);
  void FindMatch(int roomId, int point);
  void CreateMatch(int roomId, std::int64_t bet, int points, bool fromLobby);
  void JoinGame(const std::string& gameId, std::int64_t bet);
  void JoinMatch(const std::string& matchId);
  void CheckMatch();
  void RouteToBotGame(const BotGameResponse& response);
  void ListMatches(int roomId);
  void ShowLobby(int roomId);
  void QuitMatchmaking();
  void LeaveGame();
  // The player gives up the own table that waits for an opponent: opcode 5 (quit the waiting
  // table), the saved match forgotten, status back to online.
  void CancelWaitingTable();
  // Completes with true once the player sits at the friend table (or the rematch table).
  Future<bool> PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                   const std::string& playWithFriend, const std::string& matchId);
  void CreateMatchForPlayWithFriend(int roomId);
  void CreateMatchForPlayWithFriendLobby(int roomId, const std::string& uid);
  // The match joined last, when there is one.
  const std::optional<Match>& MatchInfo() const { return _matchInfo; }

  // --- invitations and pushes (NetworkManagerInvites.cpp) -------------------------------------
  // The reminder push after the first friend-list load of a login: one request at most per
  // login, to the friend ReminderPush chooses, from 10:00 local time on.
  void SendPushToFriends(const std::vector<Wire::Friend>& friends);
  // The administrators' message ("send_admin_message"); nothing waits for the answer.
  void SendAdminNotf(const std::string& userId, const std::string& title, const std::string& content);

  // --- friends' presence (NetworkManager.cpp) -----------------------------------------------
  void JoinStream();
  void SubscribeStream();

  // --- account and chips (NetworkManagerAccount.cpp) -------------------------------------------
  // `chip`: the amount as a decimal text.
  void AddChip(const std::string& chip);
  void JustAddChip(const std::string& chip);
  // The last-chance refund after a lost match: AddChip's reason with the purpose "last_chance",
  // so that the server pays it as the refund of that match and not as the ad button's prize.
  void AddLastChanceChip(const std::string& chip);
  void NotificationGift();
  // result(mult) runs on the main loop.
  void Spin(const std::string& prize, std::function<void(int mult)> result);
  void GetNextDailyBonus();
  void BeforeBuyChips(const std::string& productId, std::int64_t coinAmount, const std::string& receiptId,
                      std::function<void(bool)> isSuccess);
  void ValidatePurchase(std::int64_t coin, const std::string& productId, const std::string& token,
                        std::function<void(bool success, std::int64_t coin)> result);
  void BeforeRemoveAd(const std::string& productId, const std::string& receiptId, std::function<void(bool)> isSuccess);
  void ValidateAd(const std::string& productId, const std::string& token, std::function<void(bool success)> result);
  void RemoveAd();
  void BuyRemoveAd(std::function<void(bool)> isSuccess);
  void ClaimFacebookPrize();
  void ClaimFacebookPrizeFlow();
  void ClaimFiveStarPrize();
  void UpdateUserName(const std::string& username, const std::string& profileUrl);
  void UpdateChipRequest(std::int64_t coinAmount, std::int64_t coin);
  void ErrorWhenBuyChips(const std::string& receiptId);
  void InitPushService();
  // The push service's opened notification: a "prize" in its additional data is claimed one
  // second after the next connection.
  void HandleNotificationOpened(const PushNotification& notification);
  const std::optional<std::string>& NotifPrize() const { return _notifPrize; }
  // Whole seconds since 1970-01-01 00:00 UTC.
  static std::int64_t UnixTimeNow();

  // --- profiles, leaderboards and the social sign-in (NetworkManagerSocial.cpp) ------------
  // RPC "profile": posts UserProfileEvent, or hides the loading overlay when it fails.
  void ProfileInfoRequest(const std::string& uid);
  // records and their number; not called when the list fails.
  using LeaderboardCallback = std::function<void(const std::vector<LeaderboardRecord>&, int)>;
  void GetLeaderboard(LeaderboardCallback callback);
  void GetWeeklyLeaderboard(LeaderboardCallback callback);
  void GetDailyLeaderboard(LeaderboardCallback callback);
  // The social network's answer to a sign-in: link, read the profile, or move the account here.
  void AuthCallback(const SocialLoginResult& result);
  void LogoutFacebook();
  static constexpr std::string_view kMeQuery = Wire::SocialProfile::kQuery;

  // --- problem reports (NetworkManagerAccount.cpp) -------------------------------------------
  void SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail);
  // Posts FeedbackResultEvent on the main loop (callable from any thread).
  void ResultProcess(bool isSuccess);

  // The interrupted-purchase marker's preference key.
  static std::string PurchaseMarkerKey(const std::string& userId) { return "ia" + userId; }

 private:
  static std::shared_ptr<MatchStateInbox> MakeMatchStateInbox();
  // Every routine below runs on the main loop.
  Task ConnectRoutine();
  Task ReconnectRoutine();
  Task ConnectWatchdog(std::uint64_t attempt);
  Task CloseSocketRoutine();
  Task CloseSocketReconnectRoutine();
  Task StatusPublisher();
  Task HeartbeatRoutine();
  Task GetCCURoutine();
  Task GetUserDataRoutine();
  Task RemoteConfigRoutine();
  Task NotificationGiftCheck();
  Task UpdateStatusRoutine(std::string status);
  void AttachSocket();
  static void DetachSocket(ISocket& socket);
  // `which`: the socket that raised the event; only the current one counts.
  void SocketConnected(const ISocket* which);
  void SocketOnClosed(const ISocket* which);
  void OnStartFacebookLogin(const StartFacebookLoginEvent& event);
  void SocketOnReceivedError(const Error& error);
  void OnStatusPresence(const StatusPresenceEvent& event);
  void ApplyRemoteSettings(const RemoteSettings& settings);
  void ReportInterruptedPurchase();

  Task FindMatchRoutine(int roomId, int point);
  Task CreateMatchRoutine(int roomId, std::int64_t bet, int points);
  Task JoinMatchRoutine(std::string matchId);
  Task CheckMatchRoutine(std::string matchId);
  Task RouteToBotGameRoutine(std::string matchId);
  Task ListMatchesRoutine(int roomId);
  Task QuitMatchmakingRoutine();
  Task LeaveGameRoutine();
  Task CancelWaitingTableRoutine();
  Task SendMatchStateRoutine(std::int64_t opCode, std::string data);
  Task PlayMatchWithFriendRoutine(int roomId, std::string uid, bool isCreator, bool isDuello,
                                  std::string playWithFriend, std::string matchId, Promise<bool> result);

  enum class Credit { AdWatched, DailyBonus, Notification, LastChance };
  enum class Prize { Facebook, FiveStar };
  Task BuyChipsRoutine(std::string chip, Credit credit);
  Task SpinRoutine(std::string prize, std::function<void(int)> result);
  Task GetNextDailyBonusRoutine();
  Task ValidatePurchaseRoutine(std::int64_t coin, std::string productId, std::string token,
                               std::function<void(bool, std::int64_t)> result);
  Task ValidateAdRoutine(std::string productId, std::string token, std::function<void(bool)> result);
  Task BuyRemoveAdRoutine(std::function<void(bool)> isSuccess);
  Task PrizeRoutine(Prize prize);
  static nlohmann::ordered_json VerificationFields(const std::string& productId, const std::string& token);
  Task UpdateUserNameRoutine(std::string username, std::string profileUrl);
  Task RegisterPushRoutine();
  bool _reminderSentThisLogin = false;
  Task ProfileRoutine(std::string uid);
  Task LeaderboardRoutine(std::string leaderboardId, LeaderboardCallback callback);
  Task LinkFacebookRoutine(SocialAccessToken token);
  Task ReplaceDeviceId(SocialAccessToken token);
  void FacebookProfileAnswer(const SocialGraphResult& result, const SocialAccessToken& token, bool linkedBefore);
  Task LogoutFacebookRoutine();

  // An RPC on the current socket; an error when there is none.
  Future<std::string> Rpc(std::string_view id, std::optional<std::string> payload = std::nullopt);
  // Opcodes 3, 4 and 5 go to the joined match's presences; an error when there is none.
  Future<Unit> SendMatchState(std::int64_t opCode, const std::string& data);
  // The presences of a joined match other than the player's own.
  static int OtherPresenceCount(const Match& match);
  Future<Match> Join(const std::string& matchId, const std::map<std::string, std::string>& metadata);
  // One way into a match, for JoinAndAnnounce: what is joined, what a refusal undoes and says,
  // and what a joined match announces, each step in the order listed.
  struct JoinWay {
    std::string matchId;
    std::map<std::string, std::string> metadata;  // the room's stake and id; empty to rejoin
    bool searching = false;  // the join ends a search: matchmaking from the join on
    bool cover = false;      // a loading cover is up: it goes on either outcome
    // refused: this line (with the error's text after it when `withError`), matchmaking off
    // and MatchmakingFailedEvent when `failsSearch`, the saved match forgotten when `forget`,
    // the cover down, then `refused` when set
    std::string refusedLine;
    bool withError = false;
    bool failsSearch = false;
    bool forget = false;
    std::function<void()> refused;
    // joined: the match kept, status InGame now when `inGameAtJoin`, this line, `stillOn`
    // (false: the routine ends there, nothing announced), the current room when `room`, the
    // stake when `bet`, the match saved when `save`, the lobby flag when `fromLobby`,
    // MatchFoundEvent, StartMatchEvent when `startTable`, the cover down, status InGame when
    // `inGameAtStart`
    bool inGameAtJoin = false;
    std::string joinedLine;
    std::function<bool()> stillOn;
    std::optional<int> room;
    std::optional<std::int64_t> bet;
    bool save = false;
    bool fromLobby = false;
    bool rejoined = false;  // MatchFoundEvent's IsReconnect
    bool created = false;   // MatchFoundEvent's IsCreatedMatch
    bool startTable = false;
    bool inGameAtStart = false;
  };
  // Joins the way's match and says so (or undoes what the way began); completes with whether
  // the match was announced.
  Future<bool> JoinAndAnnounce(JoinWay way);
  Task JoinAndAnnounceRoutine(JoinWay way, Promise<bool> announced);
  std::map<std::string, std::string> JoinMetadata(int roomId) const;
  bool HasSavedMatch() const;
  std::string SavedMatchId() const;
  void SaveMatch(const std::string& matchId);
  void DeleteSavedMatch();

  std::shared_ptr<IClient> _client;
  std::shared_ptr<ISocket> _socket;
  std::optional<Match> _matchInfo;
  std::optional<::Session> _session;
  bool _loginFacebookAgain = false;
  bool _reconnectForFacebook = false;
  // Set when the socket's closed event has told the player of the loss of the current socket;
  // the heartbeat's own close then reports nothing more (a second report after a quick tap on
  // the popup would open it again and empty the rejoined table). Cleared on connection.
  bool _lossReported = false;
  bool _quitting = false;  // the app is going away: a closed socket is no loss to show
  bool _isMatchmaking = false;
  std::optional<std::string> _notifPrize;
  static inline bool _isDebug = false;
  bool _isConnecting = false;
  std::int32_t ccuRequest = 0;
  bool _authenticating = false;
  // The game time the last connection try began, and whether it has connected since.
  double _lastTryAt = 0;
  bool _lastTryConnected = true;
  // Bumped at every connect: a watchdog of an earlier attempt does not act.
  std::uint64_t _connectAttempt = 0;
  // Work queued from the network thread holds a weak copy and does nothing once this is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  std::shared_ptr<MatchStateInbox> _matchStateInbox = MakeMatchStateInbox();
};
