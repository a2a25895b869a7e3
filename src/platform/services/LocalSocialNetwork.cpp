/*
 * Signs in against the configured social server and keeps the resulting access token in memory for
 * graph queries. A sign-in is cancelled on request, sent to a sign-in page, or posted directly
 * with the preset name and email. Each path ends in the caller's callback, and a cancelled or
 * refused attempt also drops the earlier token. Answers made without a request are queued through
 * Later, while the others come from the page or the HTTP result.
 */
#include "platform/services/LocalSocialNetwork.h"

#include <ctime>

#include <nlohmann/json.hpp>

#include "SocialNetworkMessages.h"
#include "WireRead.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"

using nlohmann::json;

namespace {

// The library answers later, never inside the call that asked.
void Later(const std::shared_ptr<int>& alive, std::function<void()> work) {
  // Held weakly, so queued work is dropped once the network object is gone.
  std::weak_ptr<int> weak = alive;
  MainThreadDispatcher::Enqueue([weak, work = std::move(work)] {
    if (!weak.expired()) work();
  });
}

}  // namespace

void LocalSocialNetwork::Init(std::function<void(bool ok)> done) {
  _initialized = true;
  if (done) Later(_alive, [done] { done(true); });
}

void LocalSocialNetwork::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                                  std::function<void(const SocialLoginResult&)> callback) {
  if (_cancelNextLogin) {
    _cancelNextLogin = false;
    // Cancelling also signs out whoever was signed in before.
    _token.reset();
    Later(_alive, [callback] { callback(SocialLoginResult{true, ""}); });
    return;
  }
  // The page opens only if both presets are empty; a name or an email alone goes straight to
  // SignIn.
  if (_signInPage && _name.empty() && _email.empty()) {
    std::weak_ptr<int> alive = _alive;
    if (_gameShown) _gameShown(false);
    _signInPage([this, alive, permissions, callback](std::optional<Credentials> entered) {
      // The page may answer after this object is gone, so the token is checked before any member
      // is used.
      if (alive.expired()) return;
      if (_gameShown) _gameShown(true);
      if (!entered) {
        _token.reset();
        callback(SocialLoginResult{true, ""});
        return;
      }
      SignIn(entered->name, entered->email, permissions, callback);
    });
    return;
  }
  SignIn(_name, _email, permissions, callback);
}

void LocalSocialNetwork::SignIn(const std::string& enteredName, const std::string& enteredEmail,
                                const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> callback) {
  HttpCall call;
  call.method = "POST";
  call.url = BuildSettings::SocialBase() + std::string(Wire::kSocialSignInPath);
  call.headers = {"Content-Type: application/json"};
  std::string name = enteredName.empty() ? "Zarvento Oyuncusu" : enteredName;
  std::string email =
      enteredEmail.empty() ? Application::DeviceUniqueIdentifier().substr(0, 64) + "@zarvento.local" : enteredEmail;
  call.body = Wire::SocialSignIn{name, email, permissions}.Write().dump();
  _http.Start(call, [this, callback](const HttpResult& result) {
    auto parsed = result.ok() ? Wire::Tolerant::ParseObject(result.body) : std::nullopt;
    // A failed or unparsable answer is read as an empty object, leaving the token check below to
    // decide.
    const auto answer = Wire::SocialSignInAnswer::Read(parsed.value_or(json::object()));
    SocialAccessToken token{answer.accessToken, answer.userId, 0};
    // The server sends a lifetime: 3600 means an hour from now. Without one, the expiration time
    // stays 0.
    if (answer.expiresIn) token.expirationTime = std::time(nullptr) + *answer.expiresIn;
    // Both token and user id are required, so even a 200 lacking one is refused.
    if (token.tokenString.empty() || token.userId.empty()) {
      _token.reset();
      callback(SocialLoginResult{
          false, result.error.empty() ? "sign-in refused (HTTP " + std::to_string(result.status) + ")" : result.error});
      return;
    }
    // Stored before the callback, which can then query the graph at once.
    _token = token;
    callback(SocialLoginResult{});
  });
}

void LocalSocialNetwork::GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) {
  if (!_token) {
    Later(_alive, [callback] { callback(SocialGraphResult{false, "not signed in", ""}); });
    return;
  }
  HttpCall call;
  // The base is expected to end with a slash: "/me?fields=name" is appended as "me?fields=name".
  call.url = BuildSettings::SocialBase() + (query.starts_with('/') ? query.substr(1) : query);
  call.headers = {"Authorization: Bearer " + _token->tokenString};
  _http.Start(call, [callback](const HttpResult& result) {
    if (result.ok())
      callback(SocialGraphResult{false, "", result.body});
    else
      callback(SocialGraphResult{false, result.error.empty() ? "HTTP " + std::to_string(result.status) : result.error,
                                 result.body});
  });
}
