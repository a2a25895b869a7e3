#pragma once
// A friend request: the sender's name and picture (keys "name" and "pp"), its id and the
// notification's id. May be posted off the main loop.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class SomeoneWantBeFriendRequest : public BaseEvent {
 public:
  SomeoneWantBeFriendRequest(std::string displayName, std::string ppUrl, std::string senderId,
                             std::string notificationId)
      : _displayName(std::move(displayName)),
        _ppUrl(std::move(ppUrl)),
        _senderId(std::move(senderId)),
        _notificationId(std::move(notificationId)) {}

  const std::string& DisplayName() const { return _displayName; }
  const std::string& PpUrl() const { return _ppUrl; }
  const std::string& SenderId() const { return _senderId; }
  const std::string& NotificationId() const { return _notificationId; }

 private:
  std::string _displayName;
  std::string _ppUrl;
  std::string _senderId;
  std::string _notificationId;
};
