// The server calls of invitations and pushes: the reminder push to a friend after a login and the
// administrators' message.
#include <ctime>

#include "PushRpcPayloads.h"
#include "core/persistentlog/PistiLogger.h"
#include "net/NetworkManager.h"
#include "social/ReminderPush.h"

namespace {
int LocalHour(std::int64_t now) {
  std::time_t t = static_cast<std::time_t>(now);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_hour;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}
}  // namespace

void NetworkManager::SendPushToFriends(const std::vector<Wire::Friend>& friends) {
  if (_reminderSentThisLogin || !_socket) return;
  const std::int64_t now = UnixTimeNow();
  auto chosen = ReminderPush::Choose(friends, now, LocalHour(now));
  if (!chosen) return;
  _reminderSentThisLogin = true;
  PistiLogger::Log("Reminder push requested. Friend id : " + chosen->friendId);
  _socket->Rpc(std::string(Protocol::Rpc::kSendPnToFriends), chosen->Write().dump());
}

void NetworkManager::SendAdminNotf(const std::string& userId, const std::string& title, const std::string& content) {
  if (!_socket) return;
  // The target as typed, without the blanks an input field may leave around it.
  Wire::AdminMessagePayload payload{title, content, Trimmed(userId)};
  _socket->Rpc(std::string(Protocol::Rpc::kSendAdminMessage), payload.Write().dump());
}
