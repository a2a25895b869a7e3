#pragma once
// Notifications the device shows at a given time, even when the game is closed.
#include <cstdint>
#include <string>
#include <vector>

struct LocalNotification {
  int id = 0;
  std::string channelId;
  std::string title;
  std::string text;
  std::int64_t fireTime = 0;  // Unix seconds
};

class ILocalNotifications {
 public:
  virtual ~ILocalNotifications() = default;
  virtual void RegisterChannel(const std::string& channelId, const std::string& name,
                               const std::string& description) = 0;
  // Returns the notification's id.
  virtual int Schedule(LocalNotification notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual std::vector<LocalNotification> Scheduled() const = 0;
};
