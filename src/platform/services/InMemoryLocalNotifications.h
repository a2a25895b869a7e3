#pragma once
// Local notifications kept as the schedule a device would hold (a desktop has nothing to show
// them on when the game is closed).
#include <map>
#include <string>

#include "platform/services/ILocalNotifications.h"

class InMemoryLocalNotifications : public ILocalNotifications {
 public:
  void RegisterChannel(const std::string& channelId, const std::string& name, const std::string&) override {
    _channels[channelId] = name;
  }
  int Schedule(LocalNotification notification) override {
    notification.id = _nextId++;
    _scheduled.push_back(notification);
    return notification.id;
  }
  void Cancel(int id) override {
    std::erase_if(_scheduled, [id](const LocalNotification& n) { return n.id == id; });
  }
  void CancelAll() override { _scheduled.clear(); }
  std::vector<LocalNotification> Scheduled() const override { return _scheduled; }
  bool HasChannel(const std::string& channelId) const { return _channels.count(channelId) > 0; }

 private:
  int _nextId = 1;
  std::map<std::string, std::string> _channels;
  std::vector<LocalNotification> _scheduled;
};
