#pragma once
// The social-network sign-in as the game uses it: the menu's sign-in button (shown while the
// player is not signed in and linked), and the sign-in itself, whose answer goes to
// NetworkManager::AuthCallback.
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/services/ISocialNetwork.h"
#include "social/IFacebookManager.h"

class GameObject;
class FacebookEvent;
class UpdateUserModel;

class FacebookManager : public Behaviour, public IFacebookManager {
 public:
  static constexpr const char* kPublicProfile = "public_profile";
  static constexpr const char* kEmail = "email";

  GameObject* facebookButton = nullptr;
  // The sign-out button: shown exactly while the sign-in button is not (and never under "isWhat").
  GameObject* signOutButton = nullptr;
  // NetworkManager::AuthCallback.
  std::function<void(const SocialLoginResult&)> authCallback;

  bool IsSignedIn() const override;
  void StartFacebookLogin() override;
  void OnFacebookEvent(const FacebookEvent& e);
  void OnUpdateUserModel(const UpdateUserModel& e);
  // The library's game-hidden callback: the game pauses (time scale 0) while the library's own
  // screens cover it and runs on (1) when it is shown again.
  static void OnGameShown(bool isGameShown);

 protected:
  // Starts the social network's library (or marks the app active when it already runs).
  void Awake() override;
  void OnEnable() override;

 private:
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
