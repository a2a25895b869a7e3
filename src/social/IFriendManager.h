#pragma once
// What the rest of the game asks of the friends manager. A null link: no friends feature yet.
#include <string>
#include <vector>

class IFriendManager {
 public:
  virtual ~IFriendManager() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsMyFriend(const std::string& uid) const = 0;
  virtual void AddFriend(const std::vector<std::string>& ids) = 0;
  virtual void AddLinkFriend(const std::vector<std::string>& ids) = 0;
  // The friend-request popup's answers. The defaults do nothing, so earlier implementations keep
  // building; the friends manager overrides them.
  virtual void AcceptFriendRequest(const std::string& /*uid*/, const std::string& /*notificationId*/) {}
  virtual void RejectFriendRequest(const std::string& /*uid*/, const std::string& /*notificationId*/) {}
};
