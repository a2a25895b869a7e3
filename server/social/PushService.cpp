/*
 * Checks the two kinds of push a player may ask for and queues them in a bounded outbox.
 * ReminderToFriend and AdminMessage each run their own permission and input checks, look up the
 * target account and then meet in Send, which logs and stores the push. The push id always comes
 * from the target's account. The outbox and the times of the last reminders live in memory only.
 */
#include "social/PushService.h"

#include <algorithm>
#include <iostream>

#include "PushRpcPayloads.h"
#include "Protocol.h"
#include "ServerConfig.h"
#include "core/Scheduler.h"
#include "storage/AccountStore.h"
#include "storage/FriendStore.h"

namespace Server {

namespace {
// Bytes are read as unsigned so that UTF-8 text passes: the letter ş is the bytes C5 9F, which a
// signed char would turn negative and so below 0x20.
bool HasControlCharacters(const std::string& text, bool allowLineFeed) {
  for (unsigned char c : text)
    if ((c < 0x20 && !(allowLineFeed && c == '\n')) || c == 0x7f) return true;
  return false;
}

const char* KindName(PushService::Push::Kind kind) {
  return kind == PushService::Push::Kind::Reminder ? "reminder" : "admin";
}
}  // namespace

bool PushService::IsAdmin(const std::string& userId) const { return _config.IsAdmin(userId); }

Outcome<std::string> PushService::ReminderToFriend(const std::string& userId, const std::optional<nlohmann::json>& payload) {
  auto request = payload ? Wire::ReminderPushPayload::Read(*payload) : std::nullopt;
  if (!request || request->friendId.empty() || request->friendId.size() > 128)
    return WireError::BadInput("\"friendId\" must be a user id");
  // Friendship is asked in both directions, because one side's row alone may be no more than an
  // open request.
  if (request->friendId == userId || !_friends.AreFriends(userId, request->friendId) ||
      !_friends.AreFriends(request->friendId, userId))
    return WireError::Forbidden("reminders go to the player's own friends only");
  const double now = _scheduler.Now();
  // With an interval of 60 and a last reminder at 100, a request at 159 is refused and one at 160
  // goes through.
  if (auto last = _lastReminderOf.find(userId);
      last != _lastReminderOf.end() && now - last->second < _config.reminderPushInterval)
    return WireError::WrongState("a reminder was sent a short while ago");
  auto sender = _accounts.Find(userId);
  auto target = _accounts.Find(request->friendId);
  if (!sender || !target) return WireError::NotFound("no such player");
  // Noted only after the last check, so a refused request does not use up the interval. The key is
  // the sender alone: one reminder holds back those to all other friends too.
  _lastReminderOf[userId] = now;
  Send({Push::Kind::Reminder, userId, target->userId, target->pushId, kReminderTitle, sender->Name() + kReminderText, now});
  return std::string("{}");
}

Outcome<std::string> PushService::AdminMessage(const std::string& userId, const std::optional<nlohmann::json>& payload) {
  if (!IsAdmin(userId)) return WireError::Forbidden("only an administrator may send this message");
  auto request = payload ? Wire::AdminMessagePayload::Read(*payload) : std::nullopt;
  if (!request) return WireError::BadInput("\"title\", \"content\" and \"os_player_id\" must be texts");
  // Line feeds are allowed in the content but not in the title.
  if (request->title.empty() || request->title.size() > kMaxTitleBytes || HasControlCharacters(request->title, false) ||
      request->content.empty() || request->content.size() > kMaxContentBytes ||
      HasControlCharacters(request->content, true) || request->osPlayerId.empty() || request->osPlayerId.size() > 128)
    return WireError::BadInput("a title of 1 to 128 and a text of 1 to 1024 printable bytes are needed");
  // The target is named by its push id, or by its user id.
  auto target = _accounts.FindByPushId(request->osPlayerId);
  // The push id is tried first, so it wins if a text could match both.
  if (!target) target = _accounts.Find(request->osPlayerId);
  if (!target) return WireError::NotFound("no player with that push id or user id");
  Send({Push::Kind::Admin, userId, target->userId, target->pushId, request->title, request->content, _scheduler.Now()});
  return std::string("{}");
}

// The log line must come before the move, which leaves the strings of push unspecified. It names
// the kind and the two ids, not the title or text. At 1000 stored pushes, the next one drops the
// oldest.
void PushService::Send(Push push) {
  std::cerr << "push " << KindName(push.kind) << " from " << push.senderId << " to " << push.userId << std::endl;
  _outbox.push_back(std::move(push));
  while (_outbox.size() > kOutboxSize) _outbox.pop_front();
}

}  // namespace Server
