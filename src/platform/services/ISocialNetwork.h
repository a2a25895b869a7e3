#pragma once
// The social network's client library: sign-in, the access token, graph queries, sign-out.
// Callbacks run on the main loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct SocialAccessToken {
  std::string tokenString;  // a secret: send it, never log it
  std::string userId;
  std::int64_t expirationTime = 0;  // Unix seconds
};

struct SocialLoginResult {
  bool cancelled = false;
  std::string error;  // empty on success
  bool IsSignedIn() const { return !cancelled && error.empty(); }
};

struct SocialGraphResult {
  bool cancelled = false;
  std::string error;
  std::string rawResult;  // the answer's JSON text
};

class ISocialNetwork {
 public:
  virtual ~ISocialNetwork() = default;
  virtual void Init(std::function<void(bool ok)> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                        std::function<void(const SocialLoginResult&)> callback) = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
  // A GET of the graph, e.g. "/me?fields=name,email,first_name".
  virtual void GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) = 0;
  virtual void LogOut() = 0;
  // Called with false when the library's own screens (its sign-in) cover the game, and with true
  // when the game is shown again. A library without screens of its own never calls it.
  virtual void SetGameShownCallback(std::function<void(bool isGameShown)> callback) { (void)callback; }
};
