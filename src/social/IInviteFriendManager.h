#pragma once
// The invite-friends panel as the table and the screen flow use it. A null link: no panel yet.
#include <string>

class IInviteFriendManager {
 public:
  virtual ~IInviteFriendManager() = default;
  virtual void Show() = 0;
  // isCancel: the player gives up the table that waits for a friend (status back to online, the
  // saved match forgotten).
  virtual void Hide(bool isCancel) = 0;
  virtual void SendPlayTogether(const std::string& uid) = 0;
};
