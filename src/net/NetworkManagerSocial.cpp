// The profile and leaderboard calls and the social-network sign-in of NetworkManager: link the
// account (importing the network's friends), read the network's profile, pay the one-time
// prize, move an account linked elsewhere to this device, and sign out.
#include "net/NetworkManager.h"

#include "AccountMessages.h"
#include "Leaderboard.h"
#include "ProfileRpcPayloads.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/FacebookEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/UserProfileEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "net/MessageReader.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"

namespace {

template <class T>
void Post(const T& event) {
  EventBus::Instance().Post(event);
}

// Shorthand for the persistent log, which in this unit records raw answers and failure causes.
void Log(const std::string& text) { PistiLogger::Log(text); }

constexpr const char* kLoading = "YÜKLENİYOR";
constexpr int kLeaderboardSize = 25;

}  // namespace

// --- profiles ---------------------------------------------------------------------------------

void NetworkManager::ProfileInfoRequest(const std::string& uid) { StartTask(ProfileRoutine(uid)); }

// The uid is taken by value so that the coroutine frame owns it across the co_await; a reference
// could dangle once ProfileInfoRequest has returned.
Task NetworkManager::ProfileRoutine(std::string uid) {
  nlohmann::ordered_json request = Wire::ProfileRequest{uid}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kProfile, request.dump());
  // A failed call and an answer that is not a JSON object both become nullopt here, so the single
  // check below covers them.
  auto parsed = answer ? MessageReader::ParseObject(answer.value()) : std::nullopt;
  if (!parsed) {
    Post(LoadingEvent(false, kLoading));
    co_return;
  }
  // parsed holds a value only when answer did, so answer.value() is valid from here on.
  Log("Profile Response : " + answer.value());
  const Wire::ProfileAnswer profile = Wire::ProfileAnswer::Read(*parsed);
  std::vector<Models::ViewerModel> viewers;
  // The answer lists the oldest look first; the profile shows the newest first.
  for (auto it = profile.viewers.rbegin(); it != profile.viewers.rend(); ++it)
    viewers.push_back({it->name, it->uid, it->time, it->ppUrl});
  // The counters travel as text, and the picture address is derived from the Facebook id instead
  // of being read from the answer.
  Post(UserProfileEvent(profile.userId, profile.userName, std::to_string(profile.chip), std::to_string(profile.wins),
                        std::to_string(profile.lost), std::to_string(profile.gamesPlayed),
                        UserModel::PictureUrlFor(profile.facebookId), std::move(viewers)));
}

// --- leaderboards -----------------------------------------------------------------------------

void NetworkManager::GetLeaderboard(LeaderboardCallback callback) {
  StartTask(LeaderboardRoutine("top25", std::move(callback)));
}

void NetworkManager::GetWeeklyLeaderboard(LeaderboardCallback callback) {
  StartTask(LeaderboardRoutine("top25weekly", std::move(callback)));
}

void NetworkManager::GetDailyLeaderboard(LeaderboardCallback callback) {
  StartTask(LeaderboardRoutine("top25daily", std::move(callback)));
}

// Shared by the three public leaderboard calls, which differ only in the id they pass. The
// callback runs only after a successful listing; without a socket, or on an error, it is not
// called.
Task NetworkManager::LeaderboardRoutine(std::string leaderboardId, LeaderboardCallback callback) {
  if (!_socket) co_return;
  // The local shared_ptr keeps this socket alive while the coroutine is suspended, even if _socket
  // is replaced or reset meanwhile.
  std::shared_ptr<ISocket> socket = _socket;
  auto list = co_await socket->ListLeaderboardRecords(leaderboardId, kLeaderboardSize, "");
  if (!list) {
    Log("Leaderboard " + leaderboardId + " failed : " + list.error().message);
    co_return;
  }
  // The count is the number of records received, not the size asked for: a board with 7 entries
  // reports 7, not 25. An empty callback is skipped, since calling one would throw.
  if (callback) callback(list.value().records, static_cast<int>(list.value().records.size()));
}

// --- the social sign-in -----------------------------------------------------------------------

void NetworkManager::AuthCallback(const SocialLoginResult& result) {
  if (!result.IsSignedIn()) {
    Log("Facebook Api Cancelled Login");
    Post(LoadingEvent(false, kLoading));
    Post(FacebookEvent(false));
    return;
  }
  auto token = PlatformServices::SocialNetwork().CurrentAccessToken();
  // A signed-in result can still come without a current token; linking needs one, so this ends
  // like a cancelled login.
  if (!token) {
    Post(LoadingEvent(false, kLoading));
    Post(FacebookEvent(false));
    return;
  }
  Log("Facebook user id : " + token->userId);
  StartTask(LinkFacebookRoutine(*token));
}

// Links the account and then takes one of three paths: success goes on to FacebookProfileAnswer,
// an account linked elsewhere goes to ReplaceDeviceId, and any other error ends the sign-in here.
// The token is held by value because the routine outlives AuthCallback.
Task NetworkManager::LinkFacebookRoutine(SocialAccessToken token) {
  if (!_socket) {
    Post(LoadingEvent(false, kLoading));
    Post(FacebookEvent(false));
    co_return;
  }
  std::shared_ptr<ISocket> socket = _socket;
  // Sampled before the link and carried to FacebookProfileAnswer, so the prize decision rests on
  // the state before this sign-in.
  const bool linkedBefore = UserModelManager::IsLoggedFacebookBefore();
  auto linked = co_await socket->LinkSocial(token.tokenString, true);
  if (linked) {
    // The graph answer may arrive after this object is gone. The lambda holds a raw this, so it
    // first checks that _alive still exists; the token is copied into it for the same reason.
    std::weak_ptr<bool> alive = _alive;
    PlatformServices::SocialNetwork().GraphGet(
        std::string(kMeQuery), [this, alive, token, linkedBefore](const SocialGraphResult& result) {
          if (alive.lock()) FacebookProfileAnswer(result, token, linkedBefore);
        });
    co_return;
  }
  // The case is recognised from the error's message text. Neither event is posted in this branch;
  // ReplaceDeviceId carries on with the same token.
  if (Wire::LinkSocialRequest::IsTaken(linked.error().message)) {
    // The social-network account belongs to another game account: this device moves there.
    StartTask(ReplaceDeviceId(token));
    co_return;
  }
  Log("Facebook link failed. Cause : " + linked.error().message);
  Post(LoadingEvent(false, kLoading));
  Post(FacebookEvent(false));
  // Runs whatever _loginFacebookAgain holds, whereas the success path calls CheckMatch only when
  // the flag is set.
  CheckMatch();
  _loginFacebookAgain = false;
}

void NetworkManager::FacebookProfileAnswer(const SocialGraphResult& result, const SocialAccessToken& token,
                                           bool linkedBefore) {
  Log("Facebook Api Raw Result : " + result.rawResult);
  auto profile = MessageReader::ParseObject(result.rawResult);
  // Being cancelled ends the sign-in only together with an error text: a cancelled result with an
  // empty error and a readable profile still continues below.
  if ((result.cancelled && !result.error.empty()) || !profile) {
    // A profile that cannot be read ends the sign-in without the overlay left up.
    Post(LoadingEvent(false, kLoading));
    return;
  }
  // Only a first link claims the prize: with linkedBefore true, as on a repeated sign-in, the
  // claim is skipped.
  if (!linkedBefore) ClaimFacebookPrizeFlow();
  const Wire::SocialProfile read = Wire::SocialProfile::Read(*profile);
  // A reference into read, so read has to stay in scope until the last use of firstName.
  const std::string& firstName = read.firstName;
  // The model is written before UpdateUserModel is posted and before PpUrl is read, so both follow
  // the new profile data.
  UserModelManager::UpdateUserModelForFacebook(firstName, token.tokenString, token.userId, read.email, read.name);
  Post(UpdateUserModel());
  UpdateUserName(firstName, UserModelManager::PpUrl());
  Post(LoadingEvent(false, kLoading));
  Post(FacebookEvent(true));
  if (_loginFacebookAgain) {
    // Cleared before CheckMatch, so that call already sees the flag down and the repeat happens
    // once.
    _loginFacebookAgain = false;
    CheckMatch();
  }
}

Task NetworkManager::ReplaceDeviceId(SocialAccessToken token) {
  if (!_socket) co_return;
  nlohmann::ordered_json request =
      Wire::ReplaceDeviceRequest{token.userId, Application::DeviceUniqueIdentifier(), token.tokenString}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kReplaceDevice, request.dump());
  auto parsed = answer ? MessageReader::ParseObject(answer.value()) : std::nullopt;
  // The order matters: the test of parsed short-circuits before it is dereferenced. Any answer
  // other than kMoved counts as a refusal, and the session and socket stay as they are.
  if (!parsed || Wire::ReplaceDeviceAnswer::Read(*parsed).ok != Wire::ReplaceDeviceAnswer::kMoved) {
    Log("Replace device refused.");
    Post(LoadingEvent(false, kLoading));
    Post(FacebookEvent(false));
    co_return;
  }
  Log("Device moved to the linked account; reconnecting.");
  // Closed without the lost-connection notice: the closed socket connects again (SocketOnClosed),
  // and the device's authentication now reaches the linked account.
  // The session belongs to the account this device leaves: the device signs in anew.
  _session.reset();
  // Set before Close, because the closed event can be handled while this coroutine is suspended,
  // and it must find the flag already raised.
  _reconnectForFacebook = true;
  std::shared_ptr<ISocket> socket = _socket;
  co_await socket->Close();
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive] {
    // The closed event, queued before this, normally reconnected already.
    if (!alive.lock() || !_reconnectForFacebook) return;
    // Lowered before Connect, so this fallback starts at most one connection for each raised flag.
    _reconnectForFacebook = false;
    Connect();
  });
}

void NetworkManager::LogoutFacebook() {
  if (!UserModelManager::IsLoggedFacebookBefore()) return;
  // The overlay goes up before the routine starts, so each exit of LogoutFacebookRoutine has to
  // take it down again.
  Post(LoadingEvent(true, kLoading));
  StartTask(LogoutFacebookRoutine());
}

Task NetworkManager::LogoutFacebookRoutine() {
  auto token = PlatformServices::SocialNetwork().CurrentAccessToken();
  if (!_socket || !token) {
    Post(LoadingEvent(false, kLoading));
    Post(ServerInfoEvent("Facebook çıkışı başarısız."));
    Log("Facebook logout failed. Cause : not signed in");
    co_return;
  }
  std::shared_ptr<ISocket> socket = _socket;
  auto unlinked = co_await socket->UnlinkSocial(token->tokenString);
  if (!unlinked) {
    Post(LoadingEvent(false, kLoading));
    Post(ServerInfoEvent("Facebook çıkışı başarısız."));
    Log("Facebook logout failed. Cause : " + unlinked.error().message);
    co_return;
  }
  // The local sign-out waits until the server has accepted the unlink. A refused unlink returns
  // earlier with the network sign-in and the user model untouched, so the player can try again.
  PlatformServices::SocialNetwork().LogOut();
  // Only the user name is kept; the token, user id, email and full name are overwritten with empty
  // strings.
  UserModelManager::UpdateUserModelForFacebook(UserModelManager::UserName(), "", "", "", "");
  Post(UpdateUserModel());
  Post(LoadingEvent(false, kLoading));
  Post(FacebookEvent(false));
  Post(ServerInfoEvent("Facebook'tan çıkış yapıldı."));
}
