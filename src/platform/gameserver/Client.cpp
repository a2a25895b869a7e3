/*
 * Turns a device login into an HTTP exchange and its answer into a session, and makes sockets for
 * the same endpoint. AuthenticateDevice builds the request and returns a future; ReadAuthAnswer
 * then reads the answer as a session or an error, which is handed to the main thread to complete
 * that future.
 */
#include "platform/gameserver/Client.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "DeviceLogin.h"
#include "Envelope.h"
#include "Protocol.h"
#include "WireRead.h"
#include "WireStrict.h"
#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/HttpExchange.h"
#include "platform/gameserver/Socket.h"
#include "platform/loop/MainThreadDispatcher.h"

using nlohmann::json;

namespace {
std::string Base64(const std::string& text) {
  // Four characters for every three bytes begun, plus the terminating NUL that EVP_EncodeBlock
  // writes: 5 bytes need 4 * 2 + 1 = 9. The returned count leaves out the NUL, so the resize cuts
  // it off.
  std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

Result<Session> Client::ReadAuthAnswer(const Result<HttpResponse>& answer) {
  if (!answer) return answer.error();
  const HttpResponse& response = answer.value();
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of
  // throwing.
  json body = json::parse(response.body, nullptr, false);
  if (response.status != 200) {
    // The status serves as both message and code until the body supplies better: a 401 with an
    // empty message and code 0 stays "HTTP 401" with code 401.
    Error error{"HTTP " + std::to_string(response.status), response.status};
    if (const json* e = Wire::Tolerant::Find(body, Protocol::kError)) {
      auto answer = Wire::ErrorAnswer::Read(*e);
      if (!answer.message.empty()) error.message = answer.message;
      if (answer.code) error.code = answer.code;
    }
    return error;
  }
  auto session = Wire::DeviceSession::Read(body);
  if (session.token.empty()) return Error{"the server's authentication answer holds no session", response.status};
  return Session(std::move(session.token), session.userId, session.username, session.created, session.createTime,
                 session.expireTime);
}

Client::Client(std::string scheme, std::string host, int port, std::string serverKey)
    : _endpoint{std::move(scheme), std::move(host), port, {}}, _serverKey(std::move(serverKey)) {}

Client::Client(Endpoint endpoint, std::string serverKey) : _endpoint(std::move(endpoint)), _serverKey(std::move(serverKey)) {}

Result<std::unique_ptr<Client>> Client::FromUrl(std::string_view url, std::string serverKey) {
  auto endpoint = Endpoint::FromUrl(url);
  if (!endpoint) return endpoint.error();
  return std::make_unique<Client>(endpoint.value(), std::move(serverKey));
}

Future<Session> Client::AuthenticateDevice(const std::string& id, bool create, const std::string& username) {
  HttpExchange::Request request;
  request.method = "POST";
  request.target = std::string(Protocol::kAuthDevicePath);
  // Basic authentication encodes "user:password"; the server key is the user and the password is
  // empty, hence the trailing colon.
  request.authorization = "Basic " + Base64(_serverKey + ":");
  request.contentType = "application/json";
  request.body = Wire::Strict::Dump(Wire::DeviceAuthRequest{id, create, username}.Write());
  Promise<Session> promise;
  // The callback holds a copy of the promise and not the client, so it does not depend on the
  // client still existing when the answer comes.
  HttpExchange::Run(_endpoint, std::move(request), [promise](Result<HttpResponse> answer) {
    Result<Session> session = ReadAuthAnswer(answer);
    MainThreadDispatcher::Enqueue([promise, session = std::move(session)]() mutable { promise.Complete(std::move(session)); });
  });
  return promise.GetFuture();
}

Result<std::shared_ptr<ISocket>> Client::NewSocket() {
  return std::shared_ptr<ISocket>(std::make_shared<Socket>(_endpoint));
}
