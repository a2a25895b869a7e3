#include "screens/StarPopup.h"

#include <utility>

#include "core/UserModelManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void StarPopup::Initialize(std::function<void()> open, std::function<void()> close) {
  _openAction = std::move(open);
  _closeAction = std::move(close);
}

void StarPopup::SwitchToJustText() {
  if (prizeText) prizeText->SetActive(false);
}

void StarPopup::Open(int) {
  if (_openAction) _openAction();
}

void StarPopup::Close(int) {
  if (_closeAction) _closeAction();
}

void StarPopup::Start() {
  BindButtons();
  Pulse();
}

void StarPopup::Pulse() {
  // Each star grows to 1.3 over a second and back, without end; the tween goes with the star.
  for (Button* star : stars)
    if (star) Tween::Scale(star->transform(), kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

void StarPopup::BindButtons() {
  for (std::size_t i = 0; i < stars.size(); ++i) {
    Button* star = stars[i];
    if (!star) continue;
    int rate = static_cast<int>(i) + 1;
    // Under the remote switch every star rates; otherwise only four and five stars do.
    bool opens = UserModelManager::IsWhat() || rate >= 4;
    star->onClick.RemoveAllListeners();
    star->onClick.AddListener([this, rate, opens] { opens ? Open(rate) : Close(rate); });
  }
  if (closeButton) {
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener([this] { Close(0); });
  }
}

void StarPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  for (Button*& star : stars) star = map.RemapComponent(star);
  closeButton = map.RemapComponent(closeButton);
  prizeText = map.Remap(prizeText);
}
