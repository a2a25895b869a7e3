/*
 * Collects an address and a name for whichever sign-in is waiting. Install registers a handler
 * with the network; a request reaches Open, which keeps its callback in _answer, and the buttons
 * wired in Awake end in Close, which answers it.
 */
#include "SocialSignInPage.h"

#include "core/events/LoadingEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/InputField.h"
#include "platform/scene/Text.h"

namespace {
constexpr const char* kLoading = "YÜKLENİYOR";
}  // namespace

void SocialSignInPage::Awake() {
  if (signIn)
    signIn->onClick.AddListener([this] {
      // A missing field gives an empty string, which fails the '@' test. A rejected address leaves
      // _answer pending, so the player can try again.
      const std::string address = email ? email->text() : std::string();
      // The network's page asks for a plausible address before it signs anyone in.
      if (address.find('@') == std::string::npos || address.size() > 128) {
        if (warning) warning->text = "Geçerli bir e-posta adresi gir.";
        return;
      }
      Close(LocalSocialNetwork::Credentials{name ? name->text() : std::string(), address});
    });
  if (cancel) cancel->onClick.AddListener([this] { Close(std::nullopt); });
}

void SocialSignInPage::Install(LocalSocialNetwork& network) {
  _network = &network;
  // If the handler outlives the page, the lock fails and the request is cancelled without touching
  // `this`.
  std::weak_ptr<int> alive = _alive;
  network.SetSignInPage([this, alive](auto answer) {
    if (alive.lock()) Open(std::move(answer));
    else answer(std::nullopt);
  });
}

void SocialSignInPage::OnDestroy() {
  if (_network) _network->SetSignInPage(nullptr);
  _network = nullptr;
}

void SocialSignInPage::Open(std::function<void(std::optional<LocalSocialNetwork::Credentials>)> answer) {
  // A page already up answers the earlier sign-in as cancelled.
  if (_answer) Close(std::nullopt);
  _answer = std::move(answer);
  if (warning) warning->text = "";
  if (area) area->SetActive(true);
  EventBus::Instance().Post(LoadingEvent(false, kLoading));
}

void SocialSignInPage::Close(std::optional<LocalSocialNetwork::Credentials> result) {
  if (area) area->SetActive(false);
  // Emptied before the call, so a callback that reopens the page keeps its new _answer.
  auto answer = std::move(_answer);
  _answer = nullptr;
  if (result) EventBus::Instance().Post(LoadingEvent(true, kLoading));
  if (answer) answer(std::move(result));
}
