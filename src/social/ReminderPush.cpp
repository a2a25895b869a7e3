/*
 * Picks one friend for the reminder push: nobody before kFirstHour, otherwise the last in the list
 * who has no last time or has been away longer than kAwaySeconds.
 */
#include "social/ReminderPush.h"

std::optional<Wire::ReminderPushPayload> ReminderPush::Choose(const std::vector<Wire::Friend>& friends,
                                                              std::int64_t now, int localHour) {
  if (localHour < kFirstHour) return std::nullopt;
  std::optional<Wire::ReminderPushPayload> chosen;
  for (const Wire::Friend& f : friends) {
    const auto metadata = Wire::UserMetadata::Read(f.user.metadata);
    if (!metadata.hasLastTime || now - metadata.lastTime > kAwaySeconds)
      chosen = Wire::ReminderPushPayload{f.user.id, metadata.osPlayerId};
  }
  return chosen;
}
