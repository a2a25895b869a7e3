/*
 * Runs the prize wheel from the spin button to the resting slice. Refill spreads the amounts for
 * the current stake over random slices, PlayWheelAnimation locks the buttons and requests a spin,
 * Result turns the wheel to the slice matching the returned multiplier, and PlayParticleAnimation
 * shows the prize and unlocks the buttons. The slice texts are the only record of which amount
 * lies where, and GetPrizeIndex searches them. The stake must therefore stay the same from the
 * request until the prize has been shown.
 */
#include "economy/CarkifelekManager.h"

#include <random>

#include "core/UserModelManager.h"
#include "core/events/FillCarkifelek.h"
#include "core/events/InsufficientChipEvent.h"
#include "core/events/ShouldShowCampaignEvent.h"
#include "core/utils/ChipUtils.h"
#include "economy/CarkifelekProfileManager.h"
#include "economy/IEconomyNetwork.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"

namespace {

GameObject* Of(Button* button) { return button ? button->gameObject() : nullptr; }
GameObject* Of(Text* text) { return text ? text->gameObject() : nullptr; }

void ScaleTo(GameObject* object, float scale, float duration) {
  if (object) Tween::Scale(object->transform(), scale, duration);
}

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetInteractable(Button* button, bool on) {
  if (button) button->interactable = on;
}

// The number a slice shows, or -1 for "BOŞ" or a text that is not one.
std::int64_t SliceNumber(const Text* slice) {
  if (!slice || slice->text.empty() || slice->text == CarkifelekManager::kEmpty) return -1;
  try {
    return std::stoll(slice->text);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // namespace

std::int64_t CarkifelekManager::Fee() const {
  if (_fee.empty()) return 0;
  // The remainder keeps the index usable if a shorter stake list is set after a choice was made.
  return _fee[static_cast<std::size_t>(_feeIndex) % _fee.size()];
}

void CarkifelekManager::OnEnable() { EventBus::Instance().Subscribe(this, &CarkifelekManager::FillTexts); }

void CarkifelekManager::OnDisable() { EventBus::Instance().Unsubscribe(this, &CarkifelekManager::FillTexts); }

void CarkifelekManager::Start() {
  if (spin) spin->onClick.AddListener([this] { PlayWheelAnimation(); });
  if (leftButton) leftButton->onClick.AddListener([this] { ChangeStake(-1); });
  if (rightButton) rightButton->onClick.AddListener([this] { ChangeStake(1); });
  if (close)
    close->onClick.AddListener([this] {
      SetShown(area, false);
      // Closing the wheel is one of the moments at which CampaignManager decides about a special
      // offer.
      EventBus::Instance().Post(ShouldShowCampaignEvent());
    });
}

void CarkifelekManager::Show() {
  Refill();
  if (_profileManager) _profileManager->Show();
  SetShown(area, true);
}

void CarkifelekManager::ChangeStake(int step) {
  if (_fee.empty()) return;
  const int count = static_cast<int>(_fee.size());
  // C++ keeps the sign in a remainder, so the count is added before the second one: with 4 stakes,
  // stepping left from 0 gives -1, then 3, and the choice wraps round.
  _feeIndex = ((_feeIndex + step) % count + count) % count;
  Refill();
}

void CarkifelekManager::FillTexts(const FillCarkifelek&) { Refill(); }

bool CarkifelekManager::IsNotFillAll() const {
  for (const Text* slice : prizeList)
    if (slice && slice->text.empty()) return true;
  return false;
}

void CarkifelekManager::Refill() {
  // An empty text marks a free slice in the placing loop below. Without this clearing, a second
  // fill would find no free slice and never end.
  for (Text* slice : prizeList)
    if (slice) slice->text.clear();
  const std::int64_t fee = Fee();
  SetShown(Of(spin), fee < UserModelManager::Chips());
  if (feeText) feeText->text = Utils::ChipUtils::FormatChip(fee);
  // The random pick reaches up to index 11, so a shorter list is left blank rather than indexed
  // past its end.
  if (prizeList.size() < static_cast<std::size_t>(kSlices)) return;

  std::vector<int> m = UserModelManager::GetCarkifelekPrizes();
  // Absent multipliers become 0, so the three reads below stay within the vector.
  m.resize(3, 0);
  // The third multiplier gets one slice, the others two each. A stake of 500 with multipliers 2, 5
  // and 10 gives 5000, 2500, 2500, 1000 and 1000, and the resize fills the other seven slices with
  // kEmpty.
  std::vector<std::string> texts = {std::to_string(fee * m[2]), std::to_string(fee * m[1]), std::to_string(fee * m[1]),
                                    std::to_string(fee * m[0]), std::to_string(fee * m[0])};
  texts.resize(kSlices, kEmpty);
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> pick(0, kSlices - 1);
  for (const std::string& text : texts) {
    // Picks again until it hits a free slice. There are as many texts as slices to pick from, so
    // one is free for each text.
    int k = pick(random);
    while (!prizeList[k]->text.empty()) k = pick(random);
    Text* slice = prizeList[k];
    slice->text = text;
    // The empty slices have a fixed size; the amounts fit their slice.
    slice->bestFit = text != kEmpty;
    if (text == kEmpty) slice->fontSize = 60;
  }
}

void CarkifelekManager::AllButtons(bool enable) {
  SetInteractable(close, enable);
  SetInteractable(rightButton, enable);
  SetInteractable(leftButton, enable);
}

// Undoes what PlayParticleAnimation left behind: the hidden winning slice, the prize text, the
// confetti and the hidden pin. It needs the previous _prizeIndex, so it has to run before Result
// picks a new one.
void CarkifelekManager::ResetItems() {
  if (_prizeIndex >= 0 && static_cast<std::size_t>(_prizeIndex) < prizeList.size()) ScaleTo(Of(prizeList[_prizeIndex]), 1, 0.25f);
  ScaleTo(prizeArea, 0, 0.25f);
  for (GameObject* confetti : {confetti1, confetti2, confetti3}) SetShown(confetti, false);
  ScaleTo(pin, 1, 0.15f);
}

void CarkifelekManager::PlayWheelAnimation() {
  const std::int64_t fee = Fee();
  // Checked before anything is locked or animated, so a refused spin leaves the wheel as it was.
  if (UserModelManager::Chips() < fee) {
    EventBus::Instance().Post(InsufficientChipEvent());
    return;
  }
  AllButtons(false);
  ResetItems();
  ScaleTo(Of(spin), 0, 0.15f);
  // A long turn that fills the wait for the answer: 107250 degrees over 150 seconds is about two
  // turns a second. Result cuts it short.
  if (innerArea) _waiting = Tween::Rotate(innerArea->transform(), {0, 0, kWaitingAngle}, 150, RotateMode::FastBeyond360);
  if (nm) nm->Spin(std::to_string(fee), [this](int mult) { Result(mult); });
}

void CarkifelekManager::Result(int mult) {
  const std::int64_t fee = Fee();
  if (_profileManager) _profileManager->LostChipsAnimation(fee);
  // Stopped before the final turn starts, or two tweens would rotate the same transform.
  _waiting.Kill();
  const int k = GetPrizeIndex(mult);
  // With no wheel to turn there is no completion to wait for, so the prize step that unlocks the
  // buttons is called directly.
  if (!innerArea) {
    PlayParticleAnimation(mult);
    return;
  }
  // Twelve slices of 30 degrees make the circle. Index 4 gives 2145 + 120 = 2265, six full turns
  // and a rest at 105 degrees.
  Tween::Rotate(innerArea->transform(), {0, 0, kRestAngle + 30.0f * k}, 3, RotateMode::FastBeyond360)
      .OnComplete([this, mult] { PlayParticleAnimation(mult); });
}

int CarkifelekManager::GetPrizeIndex(int multiplier) {
  const std::int64_t prize = static_cast<std::int64_t>(multiplier) * Fee();
  int found = -1, lastEmpty = -1;
  for (int k = 0; k < static_cast<int>(prizeList.size()); ++k) {
    if (!prizeList[k]) continue;
    // Later matches overwrite earlier ones: multiplier 5 on a stake of 500 looks for 2500 and
    // takes the last slice showing it. With no match the last empty slice is used, or index 0 if
    // there is none.
    if (prizeList[k]->text == kEmpty) lastEmpty = k;
    else if (SliceNumber(prizeList[k]) == prize) found = k;
  }
  if (found >= 0) {
    if (prizeAreaText) prizeAreaText->text = std::to_string(prize);
    _prizeIndex = found;
  } else {
    if (prizeAreaText) prizeAreaText->text = kEmpty;
    _prizeIndex = lastEmpty >= 0 ? lastEmpty : 0;
  }
  return _prizeIndex;
}

void CarkifelekManager::PlayParticleAnimation(int mult) {
  ScaleTo(prizeArea, 1, 0.25f);
  if (_prizeIndex >= 0 && static_cast<std::size_t>(_prizeIndex) < prizeList.size()) ScaleTo(Of(prizeList[_prizeIndex]), 0, 0.25f);
  ScaleTo(pin, 0, 0.25f);
  if (mult > 0) {
    for (GameObject* confetti : {confetti1, confetti2}) {
      if (!confetti) continue;
      // A negative x scale mirrors the second confetti so the two face each other's way. Each is
      // switched on only when its scaling is done.
      const float x = confetti == confetti2 ? -1.0f : 1.0f;
      Tween::Scale(confetti->transform(), {x, 1, 1}, 0.2f).OnComplete([confetti] { confetti->SetActive(true); });
    }
    SetShown(confetti3, true);
    if (_profileManager) _profileManager->WinChipAnimation(static_cast<std::int64_t>(mult) * Fee());
  }
  ScaleTo(Of(spin), 1, 0.15f);
  const std::int64_t chips = UserModelManager::Chips();
  // Comes after the win animation, which still needs the stake that was played. With stakes 100,
  // 500 and 1000, index 2 and 400 chips, the index drops to 0 and the slices are dealt anew. If
  // the smallest stake is not below the chips, stake and slices stay as they are.
  if (!_fee.empty() && _fee[0] < chips) {
    while (_feeIndex > 0 && Fee() > chips) --_feeIndex;
    Refill();
  }
  AllButtons(true);
}
