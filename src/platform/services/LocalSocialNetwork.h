#pragma once
// The social network's stand-in, served by the game server's /social:
//   POST {social}/login {"name", "email"} → {"access_token", "user_id", "expires_in", …}
//   GET  {social}/me?fields=… with "Authorization: Bearer <access token>" → the profile's JSON
// The name and e-mail stand for the person who signs in on the network's own screen (default: a
// player known by this device's id).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/HttpWorker.h"
#include "platform/services/ISocialNetwork.h"

class LocalSocialNetwork : public ISocialNetwork {
 public:
  void Init(std::function<void(bool ok)> done) override;
  bool IsInitialized() const override { return _initialized; }
  void ActivateApp() override { _activated = true; }
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> callback) override;
  bool IsLoggedIn() const override { return _token.has_value(); }
  std::optional<SocialAccessToken> CurrentAccessToken() const override { return _token; }
  void GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) override;
  void LogOut() override { _token.reset(); }
  // The sign-in page covers the game from its opening to its answer.
  void SetGameShownCallback(std::function<void(bool isGameShown)> callback) override { _gameShown = std::move(callback); }

  void SetAccount(std::string name, std::string email) {
    _name = std::move(name);
    _email = std::move(email);
  }
  // The next sign-in is cancelled on the network's screen.
  void CancelNextLogin() { _cancelNextLogin = true; }
  // The network's own sign-in page, shown by the app in a window: it asks for the name and
  // e-mail and answers with them, or with nothing when the player cancels. Used when no account
  // was set (SetAccount); without a page the sign-in goes on with the default account.
  struct Credentials {
    std::string name;
    std::string email;
  };
  using SignInPage = std::function<void(std::function<void(std::optional<Credentials>)> answer)>;
  void SetSignInPage(SignInPage page) { _signInPage = std::move(page); }
  bool IsActivated() const { return _activated; }

 private:
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  HttpWorker _http;
  bool _initialized = false;
  bool _activated = false;
  bool _cancelNextLogin = false;
  std::string _name;
  std::string _email;
  std::optional<SocialAccessToken> _token;
  SignInPage _signInPage;
  std::function<void(bool)> _gameShown;

  void SignIn(const std::string& name, const std::string& email, const std::vector<std::string>& permissions,
              std::function<void(const SocialLoginResult&)> callback);
};
