#pragma once
// Which friend the reminder push goes to after a login: the last friend in list order (any friend
// state) whose metadata has no "last_time" or a "last_time" more than a day before now; and only
// from 10:00 local time on. Nothing when nobody qualifies.
#include <cstdint>
#include <optional>
#include <vector>

#include "Friends.h"
#include "PushRpcPayloads.h"

class ReminderPush {
 public:
  static constexpr std::int64_t kAwaySeconds = 86400;
  static constexpr int kFirstHour = 10;

  // `now`: Unix seconds; `localHour`: 0..23 on the player's clock.
  static std::optional<Wire::ReminderPushPayload> Choose(const std::vector<Wire::Friend>& friends, std::int64_t now,
                                                         int localHour);
};
