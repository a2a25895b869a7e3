#include "platform/gameserver/Socket.h"

Socket::Socket(Endpoint endpoint) : _endpoint(std::move(endpoint)) {}
Socket::~Socket() = default;

Future<Unit> Socket::Connect(const Session&, bool, int) { return MakeReadyFuture<Unit>(Error{"not yet", 0}); }
Future<Unit> Socket::Close() { return MakeReadyFuture<Unit>(Unit{}); }
Future<nlohmann::json> Socket::Send(std::string_view, nlohmann::json, std::string_view, bool) {
  return MakeReadyFuture<nlohmann::json>(Error{"socket is not connected", 0});
}
void Socket::OnFrame(std::string_view text) { HandleFrame(text); }
void Socket::OnClosed(const Error&, bool) {}
