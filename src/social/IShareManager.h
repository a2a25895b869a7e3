#pragma once
// Sharing and friend links as the connection uses them. A null link: nothing to add.
class IShareManager {
 public:
  virtual ~IShareManager() = default;
  virtual void AddFriendIfNecessary() = 0;
  virtual void Share() = 0;
};
