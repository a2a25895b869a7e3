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
bool IsPrintable(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}
}  // namespace

bool DeviceAuth::HasServerKey(std::string_view authorization) const {
  constexpr std::string_view kBasic = "Basic ";
  if (authorization.substr(0, kBasic.size()) != kBasic) return false;
  auto decoded = Crypto::Base64Decode(authorization.substr(kBasic.size()));
  if (!decoded) return false;
  const std::string key = decoded->substr(0, decoded->find(':'));
  return Crypto::ConstantTimeEquals(key, _core.config.serverKey);
}

HttpResponse DeviceAuth::Handle(const HttpRequest& request) {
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
  if (username.size() > 64 || !IsPrintable(username)) username.clear();

  auto login = _core.accounts.LoginDevice(*id, create, username, _core.config.startingChips);
  if (!login) return ErrorResponse(request, http::status::not_found, 5, "no account for this device");
  const std::int64_t now = std::time(nullptr);
  auto issued = _core.tokens.Issue(login->account.userId, now, _core.config.tokenTtlSeconds);
  json answer = Wire::DeviceSession{issued.token,          login->account.userId,
                                    login->account.username, login->created,
                                    login->account.createTime, issued.expireTime}
                    .Write();
  return TextResponse(request, http::status::ok, JsonFields::Dump(answer), "application/json");
}

}  // namespace Server
