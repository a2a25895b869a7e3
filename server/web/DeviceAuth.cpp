/*
 * Answers a device login with a session token. Handle checks the method, the server key and the
 * body in that order, then asks the accounts for the device's login, creating one only if the
 * request allows it and the address has allowance left, and finally issues a token for that user.
 * Each failed check returns its own error at once, so nothing touches the accounts before the key
 * and device id have passed.
 */
#include "web/DeviceAuth.h"
#include "DeviceLogin.h"

#include <ctime>

#include "ServerCore.h"
#include "core/Crypto.h"
#include "core/JsonFields.h"

namespace Server {

namespace http = boost::beast::http;
using nlohmann::json;

namespace {
// Accepts the bytes from space (0x20) to tilde (0x7e), so control characters and anything outside
// ASCII are refused. An empty string passes; callers check length themselves.
bool IsPrintable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}
}  // namespace

DeviceAuth::DeviceAuth(ServerCore& core) : _core(core), _newAccounts(core.config.accountsPerAddressPerHour, 3600) {}

bool DeviceAuth::HasServerKey(std::string_view authorization) const {
  constexpr std::string_view kBasic = "Basic ";
  if (authorization.substr(0, kBasic.size()) != kBasic) return false;
  auto decoded = Crypto::Base64Decode(authorization.substr(kBasic.size()));
  // "<key>:": the colon ends the key; credentials without one are malformed.
  if (!decoded) return false;
  // Only the part before the first colon counts: "abc:xyz" and "abc:" both give the key "abc".
  const auto colon = decoded->find(':');
  if (colon == std::string::npos) return false;
  const std::string key = decoded->substr(0, colon);
  // Compared in constant time, so the response time does not tell how much of a guessed key was
  // right.
  return Crypto::ConstantTimeEquals(key, _core.config.serverKey);
}

HttpResponse DeviceAuth::Handle(const HttpRequest& request, const std::string& peerAddress) {
  if (request.method() != http::verb::post) return ErrorResponse(request, http::status::method_not_allowed, 3, "use POST");
  if (!HasServerKey(HeaderOf(request, http::field::authorization)))
    return ErrorResponse(request, http::status::unauthorized, 16, "server key invalid");
  auto body = JsonFields::ParseObject(request.body());
  if (!body) return ErrorResponse(request, http::status::bad_request, 3, "the body must be a JSON object");
  using Request = Wire::DeviceAuthRequest;
  auto id = JsonFields::String(*body, Request::kId);
  if (!id || id->size() < 10 || id->size() > 128 || !IsPrintable(*id))
    return ErrorResponse(request, http::status::bad_request, 3, "device id must be 10 to 128 printable characters");
  const bool create = JsonFields::Bool(*body, Request::kCreate).value_or(false);
  std::string username = JsonFields::String(*body, Request::kUsername).value_or("");
  // An unusable username is dropped instead of failing the request, and the login goes on with an
  // empty one.
  if (username.size() > 64 || !IsPrintable(username)) username.clear();

  const std::int64_t now = std::time(nullptr);
  // Tried first without creating, so that a known device logs in without using up its address's
  // allowance for new accounts. Only a device with no account reaches the limit below.
  auto login = _core.accounts.LoginDevice(*id, false, username, _core.config.startingChips);
  if (!login && create) {
    // Every new account comes with the starting chips: one address may mint only so many.
    if (!_newAccounts.Take(peerAddress, static_cast<double>(now)))
      return ErrorResponse(request, http::status::too_many_requests, 8,
                           "too many new accounts from this address; try again later");
    login = _core.accounts.LoginDevice(*id, true, username, _core.config.startingChips);
  }
  // Reached with no login when the device is unknown and the request did not ask to create an
  // account, since "create" counts as false when absent.
  if (!login) return ErrorResponse(request, http::status::not_found, 5, "no account for this device");
  auto issued = _core.tokens.Issue(login->account.userId, now, _core.config.tokenTtlSeconds);
  json answer = Wire::DeviceSession{issued.token,          login->account.userId,
                                    login->account.username, login->created,
                                    login->account.createTime, issued.expireTime}
                    .Write();
  return TextResponse(request, http::status::ok, JsonFields::Dump(answer), "application/json");
}

}  // namespace Server
