#pragma once
// The pushes players ask the server to send: the reminder to a friend who has been away
// ("send_pn_to_friends") and the administrators' message to one player ("send_admin_message").
// The server trusts neither the target nor the push id a client names: a reminder goes only to
// one of the caller's mutual friends, at most once per sender per `reminderPushInterval`, and to
// the push id the server stored for that friend; an administrator's message only from an account
// that the setting `admin_user_ids` lists. A sent push is kept in the outbox (the hand-over to
// the push service) and written to the server's log.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Outcome.h"

namespace Server {

struct ServerConfig;
class AccountStore;
class FriendStore;
class Scheduler;

class PushService {
 public:
  static constexpr std::size_t kMaxTitleBytes = 128;
  static constexpr std::size_t kMaxContentBytes = 1024;
  static constexpr std::size_t kOutboxSize = 1000;
  // The reminder's text (the push service shows it on the friend's phone).
  static constexpr const char* kReminderTitle = "Zarvento";
  static constexpr const char* kReminderText = " seni Pişti masasında bekliyor!";

  struct Push {
    enum class Kind { Reminder, Admin };
    Kind kind = Kind::Reminder;
    std::string senderId;
    std::string userId;    // the player it goes to
    std::string pushId;    // that player's push id as the server stored it ("" when none)
    std::string title;
    std::string content;
    double time = 0;
  };

  PushService(const ServerConfig& config, AccountStore& accounts, FriendStore& friends, Scheduler& scheduler)
      : _config(config), _accounts(accounts), _friends(friends), _scheduler(scheduler) {}

  Outcome<std::string> ReminderToFriend(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> AdminMessage(const std::string& userId, const std::optional<nlohmann::json>& payload);
  bool IsAdmin(const std::string& userId) const;

  // The pushes handed over, oldest first (the last kOutboxSize).
  const std::deque<Push>& Outbox() const { return _outbox; }

 private:
  void Send(Push push);

  const ServerConfig& _config;
  AccountStore& _accounts;
  FriendStore& _friends;
  Scheduler& _scheduler;
  std::deque<Push> _outbox;
  std::map<std::string, double> _lastReminderOf;  // sender → time of the last reminder accepted
};

}  // namespace Server
