#pragma once
// The social network's own sign-in page as the window shows it (the stand-in's counterpart of
// the network app's screen): an e-mail and a name, "GİRİŞ YAP" and "İPTAL". It covers the game
// while it is up; the loading overlay returns once the player signs in.
#include <functional>
#include <memory>
#include <optional>

#include "platform/scene/Behaviour.h"
#include "platform/services/LocalSocialNetwork.h"

class Button;
class GameObject;
class InputField;
class Text;

class SocialSignInPage : public Behaviour {
 public:
  GameObject* area = nullptr;
  InputField* email = nullptr;
  InputField* name = nullptr;
  Text* warning = nullptr;
  Button* signIn = nullptr;
  Button* cancel = nullptr;

  void Open(std::function<void(std::optional<LocalSocialNetwork::Credentials>)> answer);
  // Installs this page as the stand-in network's sign-in page, for as long as the page lives.
  void Install(LocalSocialNetwork& network);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Close(std::optional<LocalSocialNetwork::Credentials> result);
  std::function<void(std::optional<LocalSocialNetwork::Credentials>)> _answer;
  LocalSocialNetwork* _network = nullptr;
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
