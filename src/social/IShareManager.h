#pragma once
// Sharing the game as the connection uses it. Friend links that open the app are the friend
// link opener's (social/FriendLinkOpener).
class IShareManager {
 public:
  virtual ~IShareManager() = default;
  virtual void Share() = 0;
};
