#pragma once
// The settings panel: four switches kept on the device (sound, in-game chat, friend requests,
// game invitations), the privacy policy on the game's web site, and the problem-report form.
// One panel for the lobby and the table; `forLobby` and `forGame` hold what only one of them shows.
// `adminArea` (the administrators' message sender) is shown only to an administrator account.
#include <string>

#include "platform/scene/Behaviour.h"
#include "screens/ISettingsPanelManager.h"

class Button;
class GameObject;
class PopupManager;
class ToggleController;

class SettingsPanelManager : public Behaviour, public ISettingsPanelManager {
 public:
  GameObject* area = nullptr;
  GameObject* forLobby = nullptr;
  GameObject* forGame = nullptr;
  ToggleController* soundToggle = nullptr;
  ToggleController* chatToggle = nullptr;
  ToggleController* friendToggle = nullptr;
  ToggleController* gameToggle = nullptr;
  GameObject* adminArea = nullptr;
  Button* sendNotification = nullptr;
  GameObject* sendNotifArea = nullptr;
  Button* privacyPolicyButton = nullptr;
  Button* feedbackButton = nullptr;  // opens the problem-report form
  Button* closeButton = nullptr;
  PopupManager* pm = nullptr;

  static std::string PrivacyPolicyURL();

  void Show(bool fromLobby) override;
  void Hide();
  void ToggleSound(bool isOn);
  void ToggleChat(bool isOn);
  void ToggleFriend(bool isOn);
  void ToggleGame(bool isOn);
  void OpenSendNotifArea();
  void OpenPrivacyPolicy();
  void OpenFeedback();

  bool IsSoundOpen() const { return _isSoundOpen; }
  bool IsChatOpen() const { return _isChatOpen; }
  bool IsFriendInviteOpen() const { return _isFriendInviteOpen; }
  bool IsGameInviteOpen() const { return _isGameInviteOpen; }

 protected:
  void Start() override;

 private:
  bool _isSoundOpen = true;
  bool _isChatOpen = true;
  bool _isFriendInviteOpen = true;
  bool _isGameInviteOpen = true;
};
