#pragma once
// The administrators' tool: a push message (title and text) to one player, named by push id or
// user id. Reached only from the administrator area of the settings panel, which stays hidden;
// the server refuses it from anyone its setting does not list as an administrator.
#include "platform/scene/Behaviour.h"

class InputField;
class Button;
class NetworkManager;

class SendNotifPopup : public Behaviour {
 public:
  InputField* userId = nullptr;
  InputField* title = nullptr;
  InputField* message = nullptr;
  Button* okButton = nullptr;
  Button* cancelButton = nullptr;
  NetworkManager* nm = nullptr;

  void Awake() override;
  void Show();
  // Sends the three fields (nothing while one is empty) and hides.
  void SendFeedback();
  // Empties the fields and deactivates the popup.
  void Hide();
};
