#pragma once
// The player's own profile area on the menu: chips, picture and the social-network button's
// text; a tap on the area opens the own profile.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

class Text;
class Image;
class Button;
class UpdateUserModel;
class UserModelChangedEvent;

class ProfileAreaManager : public Behaviour {
 public:
  Text* facebookPrizeText = nullptr;
  Text* chip = nullptr;
  Image* profile = nullptr;
  Button* bg = nullptr;
  // The "profile" call (NetworkManager::ProfileInfoRequest).
  std::function<void(const std::string& uid)> requestProfile;

  void OnUpdateUserModel(const UpdateUserModel& e);
  void OnUserModelChanged(const UserModelChangedEvent& e);
  static std::string FacebookButtonText();

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void SetButtonText();
};
