#pragma once
// Opens friend links: the link the app was started from (once the player's record has loaded)
// and every link that activates the running app (the platform's deep link). A link naming a
// plausible player id goes to the friends manager's friend-by-link flow; any other is ignored.
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"

class IFriendManager;
class UpdateUserModel;

class FriendLinkOpener : public Behaviour {
 public:
  IFriendManager* fm = nullptr;

  void OnEnable() override;
  void Start() override;
  // A link from outside: handled now when the player is signed in, else after the next login.
  void Open(const std::string& link);

 private:
  void OnUserModel(const UpdateUserModel& e);

  std::optional<std::string> _pendingUid;
};
