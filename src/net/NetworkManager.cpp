// The session side of NetworkManager: endpoint, authentication, the socket and its watch, login
// data, remote settings, presence, heartbeat, loss and quitting, and the match-state messages it
// receives. The match calls (the thrown card among them) are in NetworkManagerMatch.cpp, the
// account and chip calls in NetworkManagerAccount.cpp, profiles, leaderboards and the social
// sign-in in NetworkManagerSocial.cpp, the pushes to friends in NetworkManagerInvites.cpp.
#include "net/NetworkManager.h"

#include "LoginData.h"
#include "SessionRpcPayloads.h"

#include <chrono>
#include <utility>

#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/FacebookEvent.h"
#include "core/events/FillCarkifelek.h"
#include "core/events/ForceUpdateEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/ServerUpdateEvent.h"
#include "core/events/StartFacebookLoginEvent.h"
#include "core/events/UnderConstructionEvent.h"
#include "core/events/UpdateCCUCountEvent.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/UserModelChangedEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/MessageReader.h"
#include "net/NextMoveResponse.h"
#include "net/RemoteSettings.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/Client.h"
#include "platform/gameserver/GameServerLog.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/Time.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"

namespace {

// Turkish for "loading": the cover's text, sent with the events that hide it as well.
const std::string kLoading = "YÜKLENİYOR";

template <class T>
void Post(const T& event) {
  EventBus::Instance().Post(event);
}

void Log(const std::string& text) { PistiLogger::Log(text); }

}  // namespace

NetworkManager::~NetworkManager() {
  // Queued socket work checks this token, so nothing runs into a destroyed manager.
  _alive.reset();
  // The handlers capture this manager. Clearing them stops a socket that someone else still holds
  // from calling into it.
  if (_socket) DetachSocket(*_socket);
}

// --- lifecycle --------------------------------------------------------------------------------

void NetworkManager::OnEnable() { EventBus::Instance().Subscribe(this, &NetworkManager::OnStartFacebookLogin); }

void NetworkManager::Start() {
  // The screen is kept awake by the window itself: SDL disables the screen saver while it runs.
  // What the game-server client drops goes to the player's log (from any thread: the log is).
  GameServerLog::SetSink([](const std::string& line) { PistiLogger::Log(line); });
  // A client given through UseClient is kept. When the address cannot be read the client stays
  // null, and ConnectRoutine answers that with a DisconnectEvent.
  if (!_client) {
    auto client = ::Client::FromUrl(BuildSettings::ServerAddress(), BuildSettings::ServerKey());
    if (client) _client = std::shared_ptr<IClient>(std::move(client.value()));
    else Log("Server address cannot be read. Cause : " + client.error().message);
  }
  FirstConnect();
  // Both loops check IsConnected on each pass, so they can start before the first connection is up
  // and keep running across losses.
  StartTask(StatusPublisher());
  StartTask(HeartbeatRoutine());
  InitPushService();
}

void NetworkManager::OnApplicationQuit() {
  // Set before the socket closes, because SocketOnClosed reads it to leave out the loss popup and
  // the reconnect.
  _quitting = true;
  if (_isMatchmaking) QuitMatchmaking();
  UpdateStatus(PlayerStatus::Offline);
  // Not awaited: the app is going away.
  if (_socket) _socket->Close();
}

// --- connection -------------------------------------------------------------------------------

void NetworkManager::FirstConnect() {
  // TLS 1.2 or better is the client's floor for every https endpoint; nothing to switch here.
  Connect();
}

void NetworkManager::Connect() { StartTask(ConnectRoutine()); }

void NetworkManager::Reconnect() { StartTask(ReconnectRoutine()); }

Task NetworkManager::ReconnectRoutine() {
  // With a spacing of 3, a try begun at 100.0 and a tap at 101.2 leave 1.8 seconds to wait. A
  // negative result means the spacing has already passed.
  const double wait = _lastTryAt + kRetrySpacingSeconds - Time::time();
  // The wait applies only after a try that never connected; once SocketConnected has run, the next
  // reconnect starts at once.
  if (!_lastTryConnected && wait > 0) {
    // The player sees the loading cover while the next try is due.
    Post(LoadingEvent(true, kLoading));
    co_await Task::Wait(wait);
  }
  Connect();
}

bool NetworkManager::IsConnected() const { return _socket && _socket->IsConnected(); }

bool NetworkManager::IsConnecting() const { return _socket && _socket->IsConnecting(); }

// Brings up a session and then a socket, leaving early when either is already in place or under
// way. It ends without announcing success: SocketConnected does the work that follows a
// connection.
Task NetworkManager::ConnectRoutine() {
  // Unanswered requests of the previous connection must not count against the new one in
  // HeartbeatRoutine.
  ccuRequest = 0;
  Post(LoadingEvent(true, kLoading));
  Post(DisconnectEvent(false));
  if (IsConnected()) {
    Post(LoadingEvent(false, kLoading));
    co_return;
  }
  // A try still under way is given up, not joined: its socket is closed and the loss is posted. No
  // new try starts from here.
  if (IsConnecting()) {
    CloseSocketReconnect();
    co_return;
  }
  // A second Connect while the first still authenticates would make a second socket.
  if (_authenticating) co_return;
  // Recorded before anything can fail, so that ReconnectRoutine also spaces out tries that end at
  // the client check or at authentication.
  _lastTryAt = Time::time();
  _lastTryConnected = false;
  if (!_client) {
    Post(LoadingEvent(false, kLoading));
    Post(DisconnectEvent(true));
    co_return;
  }

  // An unexpired session is used again, so a reconnect after a short loss skips authentication.
  if (!_session || _session->IsExpired(UnixTimeNow())) {
    // Other main-loop tasks run while this one waits. The flag covers exactly that wait and is
    // cleared before the answer is looked at, so a failure does not block later tries.
    _authenticating = true;
    auto auth = co_await _client->AuthenticateDevice(Application::DeviceUniqueIdentifier(), true, "");
    _authenticating = false;
    if (!auth) {
      UserModelManager::SetCanWriteLog(true);
      Log("AuthenticateDeviceAsync error : Cause : " + auth.error().message);
      Post(LoadingEvent(false, kLoading));
      Post(DisconnectEvent(true));
      co_return;
    }
    _session = auth.value();
    PlatformServices::CloudStorage().SetAuthToken(_session->Token());
  }

  Log("Session : User name : " + _session->Username() + " User id : " + _session->UserId() +
      " Created : " + std::to_string(_session->CreateTime()) + " Expires : " + std::to_string(_session->ExpireTime()));
  auto made = _client->NewSocket();
  if (!made) {
    Log("Socket creation failed. Cause : " + made.error().message);
    Post(DisconnectEvent(true));
    co_return;
  }
  // The replaced socket can raise nothing new after this. Events it has already queued are turned
  // away by the pointer check in SocketConnected and SocketOnClosed.
  if (_socket) DetachSocket(*_socket);
  _socket = made.value();
  // The handlers go on before Connect starts, otherwise an early connected or closed event would
  // be missed.
  AttachSocket();

  _isConnecting = true;
  // Raised before the watchdog starts, so the watchdog carries this try's number and those of
  // earlier tries no longer match.
  ++_connectAttempt;
  StartTask(ConnectWatchdog(_connectAttempt));
  // CloseSocketReconnectRoutine may reset _socket during the wait; this copy keeps the socket
  // alive until Connect has finished.
  std::shared_ptr<ISocket> socket = _socket;
  co_await socket->Connect(*_session, false, kConnectTimeoutSeconds);
  // A failed connect also raises the closed event, which reports the loss.
  _isConnecting = false;
}

// The inbox must be owned by a shared_ptr: Admit calls shared_from_this, and each ticket keeps the
// inbox alive until its message is gone.
std::shared_ptr<MatchStateInbox> NetworkManager::MakeMatchStateInbox() {
  return std::make_shared<MatchStateInbox>([](const std::string& line) { PistiLogger::Log(line); });
}

// Sets only the handlers needed to learn how the connection goes. Match-state messages are hooked
// up in SocketConnected, and friends' presence in SubscribeStream once login data has arrived.
void NetworkManager::AttachSocket() {
  std::weak_ptr<bool> alive = _alive;
  // Serves as an identity only: it is compared with the current socket and not dereferenced, so it
  // may outlive the socket it points to.
  const ISocket* which = _socket.get();
  // Socket events are raised on the network thread: each is queued to the main loop, where the
  // bus and every handler live (the closed event's DisconnectEvent included).
  _socket->SetOnConnected([this, alive, which] {
    MainThreadDispatcher::Enqueue([this, alive, which] {
      if (alive.lock()) SocketConnected(which);
    });
  });
  _socket->SetOnReceivedError([this, alive](const Error& error) {
    MainThreadDispatcher::Enqueue([this, alive, error] {
      if (alive.lock()) SocketOnReceivedError(error);
    });
  });
  _socket->SetOnClosed([this, alive, which] {
    MainThreadDispatcher::Enqueue([this, alive, which] {
      if (alive.lock()) SocketOnClosed(which);
    });
  });
}

// Clears the two handlers that are set later as well, since they capture the manager just like the
// three from AttachSocket.
void NetworkManager::DetachSocket(ISocket& socket) {
  socket.SetOnConnected(nullptr);
  socket.SetOnReceivedError(nullptr);
  socket.SetOnClosed(nullptr);
  socket.SetOnReceivedMatchState(nullptr);
  socket.SetOnReceivedStatusPresence(nullptr);
}

Task NetworkManager::ConnectWatchdog(std::uint64_t attempt) {
  co_await Task::Wait(kConnectWatchdogSeconds);
  // Acts after 10 seconds, ahead of the socket's own 30 second timeout. If try 4 has given way to
  // try 5, its watchdog finds 4 != 5 and does nothing.
  if (attempt == _connectAttempt && _isConnecting) CloseSocketReconnect();
}

void NetworkManager::CloseSocket() {
  if (_socket) StartTask(CloseSocketRoutine());
}

// Used by the heartbeat for a connection that stopped answering. The report is queued rather than
// made here, and SendDisconnect stays silent if the closed event has reported the loss by then.
Task NetworkManager::CloseSocketRoutine() {
  std::shared_ptr<ISocket> socket = _socket;
  co_await socket->Close();
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive] {
    if (alive.lock()) SendDisconnect();
  });
}

void NetworkManager::CloseSocketReconnect() { StartTask(CloseSocketReconnectRoutine()); }

// Gives up the current socket and tells the player. Despite the name no connect follows from here;
// that takes a later call to Connect or Reconnect.
Task NetworkManager::CloseSocketReconnectRoutine() {
  _isConnecting = false;
  std::shared_ptr<ISocket> socket = _socket;
  // The local copy keeps the socket alive through the wait and shows afterwards whether _socket
  // still refers to the same one.
  if (socket) co_await socket->Close();
  // A newer socket made meanwhile stays.
  if (_socket == socket) _socket.reset();
  Post(DisconnectEvent(true));
}

void NetworkManager::SendDisconnect() {
  ccuRequest = 0;
  // Tests and sets the flag in one step: the first call after a connection posts the event, a
  // second one returns here.
  if (std::exchange(_lossReported, true)) return;
  Post(DisconnectEvent(true));
}

// Runs on the main loop once the socket is up. It resets the loss bookkeeping, opens the way for
// match messages, and then starts the login requests, none of which it waits for.
void NetworkManager::SocketConnected(const ISocket* which) {
  if (!_socket || _socket.get() != which) return;  // an earlier socket
  _lastTryConnected = true;
  _lossReported = false;
  UserModelManager::SetCanWriteLog(false);
  std::weak_ptr<bool> alive = _alive;
  // A flood of match-state messages is cut on the network thread (MatchStateInbox).
  _socket->SetOnReceivedMatchState([this, alive, inbox = _matchStateInbox](const MatchState& message) {
    // The inbox is captured by itself, so the count on the network thread reads nothing of the
    // manager.
    auto ticket = inbox->Admit();
    if (!ticket) return;
    // The ticket is unused in the body but must stay captured: its place in the inbox is freed
    // when this queued work is destroyed.
    MainThreadDispatcher::Enqueue([this, alive, message, ticket] {
      if (alive.lock()) ResponseFactory(message);
    });
  });
  Log("Connected : " + _session->UserId());
  PlatformServices::Push().SetExternalUserId(_session->UserId());

  GetUserData();
  JoinStream();
  GetCCU();
  StartTask(NotificationGiftCheck());
  PrepareRemoteConfigValues();
}

Task NetworkManager::NotificationGiftCheck() {
  co_await Task::Wait(1.0);
  // An unset prize and an empty one both mean there is nothing to claim.
  if (_notifPrize && !_notifPrize->empty()) NotificationGift();
}

// Sorts a close into one of three: the app is quitting (silent), the account was moved (connect
// again), or a real loss (tell the player). With no current socket left the event is still
// handled.
void NetworkManager::SocketOnClosed(const ISocket* which) {
  if (_socket && _socket.get() != which) return;  // an earlier socket; the current one is fine
  if (IsConnected()) return;
  UpdateStatus(PlayerStatus::Offline);
  if (_socket) _socket->SetOnReceivedStatusPresence(nullptr);
  if (_session) Log("Disconnect : " + _session->UserId());
  if (_quitting) return;
  if (_reconnectForFacebook) {
    // Cleared before connecting, so the flag covers one close and the next is reported as a loss
    // again.
    _reconnectForFacebook = false;
    Connect();
    return;
  }
  // Set before the event is posted, so that a heartbeat close still in progress does not report
  // the same loss again.
  _lossReported = true;
  Post(DisconnectEvent(true));
}

void NetworkManager::SocketOnReceivedError(const Error& error) {
  Log("ReceivedError from socket : " + error.message);
}

// --- status and heartbeat ---------------------------------------------------------------------

void NetworkManager::UpdateStatus(PlayerStatus status) { UserModelManager::SetCurrentStatus(status); }

void NetworkManager::UpdateStatusAsync(const std::string& status) {
  if (_socket) StartTask(UpdateStatusRoutine(status));
}

// The text is taken by value: the caller's string, a temporary in StatusPublisher, is gone while
// this routine still waits.
Task NetworkManager::UpdateStatusRoutine(std::string status) {
  // Status and chips travel as one JSON text, the same shape OnStatusPresence reads from friends.
  nlohmann::ordered_json presence = Wire::StatusText{status, UserModelManager::UserChips()}.Write();
  std::shared_ptr<ISocket> socket = _socket;
  co_await socket->UpdateStatus(presence.dump());
}

Task NetworkManager::StatusPublisher() {
  while (true) {
    // Sent on every pass, changed or not, so a status set through UpdateStatus goes out with the
    // next pass, at most about 10 seconds later.
    if (IsConnected())
      UpdateStatusAsync(std::to_string(static_cast<int>(UserModelManager::GetPlayerStatus())));
    co_await Task::Wait(kStatusInterval);
  }
}

Task NetworkManager::HeartbeatRoutine() {
  while (true) {
    if (IsConnected()) {
      // GetCCU raises the count and an answer sets it back to 0. From 0, three unanswered passes
      // make it 1, 2 and 3, and the fourth pass, about 30 seconds after the first, closes the
      // socket.
      if (ccuRequest < DIFF_PING) GetCCU();
      else CloseSocket();
    }
    co_await Task::Wait(kStatusInterval);
  }
}

void NetworkManager::GetCCU() { StartTask(GetCCURoutine()); }

Task NetworkManager::GetCCURoutine() {
  if (!IsConnected()) co_return;
  // Counted before the wait, so a request that is never answered still shows up in the heartbeat's
  // check. A failed call leaves the count raised too.
  ++ccuRequest;
  auto answer = co_await Rpc(Protocol::Rpc::kCcu);
  if (!answer) co_return;
  // Any answer proves the connection alive.
  ccuRequest = 0;
  auto parsed = MessageReader::ParseObject(answer.value());
  if (parsed) {
    const std::int64_t ccu = Wire::OnlineCount::Read(*parsed).ccu;
    // A number that does not fit an int is shown as 0 instead of being cut: 3000000000 becomes 0,
    // not a negative count.
    Post(UpdateCCUCountEvent(ccu >= INT32_MIN && ccu <= INT32_MAX ? static_cast<int>(ccu) : 0));
  }
}

// --- login data -------------------------------------------------------------------------------

void NetworkManager::GetUserData() { StartTask(GetUserDataRoutine()); }

// Loads the player's record and sets up what depends on it: tables, purchase report, social
// sign-in, a running match, presence and push. A failed or unreadable answer leaves the earlier
// user model in place.
Task NetworkManager::GetUserDataRoutine() {
  nlohmann::ordered_json request = Wire::LoginDataRequest{VERS_CODE, 1}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kGetLoginData, request.dump());
  if (!answer) co_return;
  auto data = MessageReader::ParseObject(answer.value());
  if (!data) {
    Log("Unreadable user data dropped.");
    co_return;
  }
  // A forced update ends the login here: no model is stored, no match resumed and no presence
  // subscribed.
  if (Wire::LoginData::Read(*data).isForce) {
    Post(ForceUpdateEvent());
    co_return;
  }

  Post(LoginResponse());
  Log("User Data: " + answer.value());
  // The model and the tables are stored before the two events below, so their handlers find the
  // new data.
  UserModelManager::SetUserModel(UserModel::FromLoginData(*data));
  TableManager::InitializeTables(*data);
  Post(UpdateUserModel());
  Post(FillCarkifelek());
  if (UserModelManager::IsRemoveAd() && am) am->RemoveAds();

  // Must follow SetUserModel, because the marker's key is built from the user id.
  ReportInterruptedPurchase();

  // Three ways on: not linked before or no social manager, so just look for a running match;
  // linked and signed in, so also sign in again when no email is saved; linked but signed out, so
  // sign in first, with the flag telling the later steps that it is a repeat.
  if (!UserModelManager::IsLoggedFacebookBefore() || !fbm) {
    // Without the social sign-in in this build a linked player still resumes a running match.
    CheckMatch();
  } else if (fbm->IsSignedIn()) {
    Log("User has FB data. User Logged FB Before");
    Post(FacebookEvent(true));
    CheckMatch();
    if (!PlayerPrefs::HasKey("email")) StartFacebookLogin();
  } else {
    Log("User has FB data. User NOT Logged FB Before");
    _loginFacebookAgain = true;
    StartFacebookLogin();
  }

  // Opens the one reminder push allowed per login.
  _reminderSentThisLogin = false;
  SubscribeStream();
  StartTask(RegisterPushRoutine());
}

void NetworkManager::ReportInterruptedPurchase() {
  // For a user id of "u1" the key is "iau1", so accounts on the same device keep separate markers.
  std::string key = PurchaseMarkerKey(UserModelManager::UserId());
  if (!PlayerPrefs::HasKey(key)) return;
  Log("Buy receipt : " + PlayerPrefs::GetString(key));
  SendFeedbackToServer(true, false, true);
  Post(ServerInfoEvent(
      "Satın alma esnasında hata oluştu. Şu anda işlemi inceliyoruz. Size gerekli dönüşü yapacağız."));
  // Removed once the report is under way and the player has been told, so that one marker is not
  // reported again at the next login.
  PlayerPrefs::DeleteKey(key);
}

Task NetworkManager::RegisterPushRoutine() {
  nlohmann::ordered_json request = Wire::RegisterPushPayload{PlatformServices::Push().SubscriptionId()}.Write();
  co_await Rpc(Protocol::Rpc::kRegisterPush, request.dump());
}

void NetworkManager::StartFacebookLogin() {
  if (fbm) fbm->StartFacebookLogin();
}

void NetworkManager::OnStartFacebookLogin(const StartFacebookLoginEvent&) { StartFacebookLogin(); }

// --- remote settings --------------------------------------------------------------------------

void NetworkManager::PrepareRemoteConfigValues() { StartTask(RemoteConfigRoutine()); }

Task NetworkManager::RemoteConfigRoutine() {
  auto answer = co_await Rpc(Protocol::Rpc::kRemoteConfig);
  if (!answer) co_return;
  // Reading needs the client's version number as well as the text. On failure nothing is applied
  // and the earlier settings stay.
  auto settings = RemoteSettings::Read(answer.value(), VERS_CODE);
  if (!settings) {
    Log("Unreadable remote settings dropped.");
    co_return;
  }
  ApplyRemoteSettings(*settings);
}

// Spreads one set of settings over the managers that are linked. Optional values that did not
// arrive leave the current ones alone, while the plain ones are written every time.
void NetworkManager::ApplyRemoteSettings(const RemoteSettings& r) {
  UserModelManager::SetIsWhat(r.isWhat);
  UserModelManager::SetCanShowFiveStar(r.star);
  // Without the key the factor stays: a factor of 0 would make everyone too good for every room.
  if (r.tableMult) TableManager::SetMult(*r.tableMult);
  if (am) {
    am->SetAdCountLimit(r.adLimit);
    am->SetReplaceVideoValue(r.rewarded);
    am->SetShowAdInfo(r.adRequest);
  }
  if (ftm) ftm->SetCanShowSpecialOffer(r.offer);
  UserModelManager::SetCampaign(r.offer);
  if (r.hasOfferTime && cm) cm->SetEndTimeOfSpecialOffer(r.offerTime);
  UserModelManager::SetLastChance(r.lastChance);
  UserModelManager::SetLostRatio(r.lostRatio);
  if (am) am->SetAdPrize(r.adPrize);
  // Logging goes on in debug mode or when the key is absent; only a false that was sent, outside
  // debug mode, turns it off. SocketConnected turned it off, so this is where it comes back.
  UserModelManager::SetCanWriteLog(_isDebug || !r.canWriteLog || *r.canWriteLog);
  if (dbm) dbm->SetRatio(r.adRatio);

  // Read before StartFRSequence at the end, which marks the installation as no longer fresh.
  bool isFresh = ftm && ftm->IsFresh();
  // On a fresh installation the setting is only noted in the preferences and not applied. A later
  // run that finds the note applies showAdOpen; a player without the note gets showAdEveryone.
  if (r.showAdOpen && isFresh) PlayerPrefs::SetString(SHOW_AD, SHOW_AD);
  else if (r.showAdOpen && PlayerPrefs::HasKey(SHOW_AD)) UserModelManager::SetCanShowOpenAd(*r.showAdOpen);
  else if (r.showAdEveryone) UserModelManager::SetCanShowOpenAd(*r.showAdEveryone);
  if (r.isViewerOpen) UserModelManager::SetViewerOpen(*r.isViewerOpen);

  // A construction notice replaces the information text. Otherwise the text is held back from a
  // player with a saved match or a fresh installation, and info110 is used only when info is
  // absent.
  if (r.construction) {
    Post(UnderConstructionEvent(*r.construction));
  } else if (!HasSavedMatch() && !isFresh) {
    if (r.info) Post(ServerInfoEvent(*r.info));
    else if (r.info110) Post(ServerInfoEvent(*r.info110));
  }

  Post(UpdateUserModel());
  StartFRSequence();
}

// The sequence starts only when no daily bonus can be claimed, but the terms step and the end of
// freshness happen either way.
void NetworkManager::StartFRSequence() {
  if (!ftm) return;
  ftm->ShowTosPp();
  if (!UserModelManager::CanClaimDailyBonus()) ftm->StartSequence();
  ftm->SetNotFresh();
}

// --- friends' presence ------------------------------------------------------------------------

void NetworkManager::JoinStream() {
  // The returned future is dropped, so a failed join goes unnoticed here.
  if (_socket) _socket->Rpc(std::string(Protocol::Rpc::kJoin));
}

void NetworkManager::SubscribeStream() {
  UpdateStatus(PlayerStatus::Online);
  if (!_socket) return;
  std::weak_ptr<bool> alive = _alive;
  // The event is copied into the queued work, because it is handled later on the main loop, after
  // the network callback has returned.
  _socket->SetOnReceivedStatusPresence([this, alive](const StatusPresenceEvent& event) {
    MainThreadDispatcher::Enqueue([this, alive, event] {
      if (alive.lock()) OnStatusPresence(event);
    });
  });
}

// Leaves are handled before joins, so a friend listed in both ends with the joined status and not
// as offline.
void NetworkManager::OnStatusPresence(const StatusPresenceEvent& event) {
  // A leave is the friend's last socket closing: offline at once, not at the next list load.
  for (const Presence& presence : event.leaves) Post(UpdateFriendStatus("0", "", presence.userId));
  for (const Presence& presence : event.joins) {
    auto status = MessageReader::ParseObject(presence.status);
    // One unreadable status skips that friend only; the rest of the list is still handled.
    if (!status) continue;
    const auto text = Wire::StatusText::Read(*status);
    Post(UpdateFriendStatus(text.status, text.chip, presence.userId));
  }
}

// --- match-state messages ---------------------------------------------------------------------

void NetworkManager::ResponseFactory(const MatchState& message) {
  const std::string& text = message.data;
  // Written before decoding, so the text of a message that turns out unreadable is in the log as
  // well.
  Log("RES : OPCODE : " + std::to_string(message.opCode) + " Message Received : " + text);
  auto unreadable = [&] { Log("Unreadable message dropped. OPCODE : " + std::to_string(message.opCode)); };
  // Each payload is decoded in full before anything is posted. An unreadable one therefore changes
  // no state and leaves only its log line.
  switch (message.opCode) {
    case Protocol::OpCode::kMatchStart:
      if (auto r = CreateGameResponse::Read(text)) {
        // The search ends only with a start that could be read; from then on OnApplicationQuit has
        // no search to abandon.
        _isMatchmaking = false;
        Post(*r);
        Post(LoadingEvent(false, kLoading));
      } else {
        unreadable();
      }
      break;
    case Protocol::OpCode::kThrowAccepted:
      if (auto r = ThrownCardResponse::Read(text)) Post(*r);
      else unreadable();
      break;
    case Protocol::OpCode::kMatchOver:
      if (auto r = EndGameResponse::Read(text)) {
        Post(*r);
        UpdateStatus(PlayerStatus::Online);
      } else {
        unreadable();
      }
      break;
    case Protocol::OpCode::kNextHands:
      if (auto r = NextMoveResponse::Read(text)) Post(*r);
      else unreadable();
      break;
    case Protocol::OpCode::kThrowRefused:
      if (auto r = WrongThrowResponse::Read(text)) Post(*r);
      else unreadable();
      break;
    case Protocol::OpCode::kBotMatchReady:
      // Not posted like the others: the answer leads on to a match, which RouteToBotGame takes up.
      if (auto r = BotGameResponse::Read(text)) RouteToBotGame(*r);
      else unreadable();
      break;
    case Protocol::OpCode::kRecordChanged:
      if (auto data = MessageReader::ParseObject(text)) Post(UserModelChangedEvent(*data));
      else unreadable();
      break;
    case Protocol::OpCode::kServerUpdate:
      // The raw text is passed on without parsing, so this case has no unreadable branch.
      Post(ServerUpdateEvent(text));
      break;
    case Protocol::OpCode::kNextRound:
      if (auto r = CreateNextRoundResponse::Read(text)) Post(*r);
      else unreadable();
      break;
    default:
      break;  // opcode 5 and unknown ones: the log line above is all
  }
}

// --- helpers ----------------------------------------------------------------------------------

Future<std::string> NetworkManager::Rpc(std::string_view id, std::optional<std::string> payload) {
  // A missing socket looks like any failed call: the future is already complete with an error, so
  // callers need only their usual check of the answer.
  if (!_socket) return MakeReadyFuture<std::string>(Error{"no socket", 0});
  return _socket->Rpc(std::string(id), std::move(payload));
}

std::int64_t NetworkManager::UnixTimeNow() {
  using namespace std::chrono;
  // Wall-clock time is needed here, since it is compared with the session's expiry; the game time
  // used for retries would not do. Fractions are cut, so 1.9 seconds counts as 1.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
