/*
 * Drives the daily bonus screen. An UpdateUserModel event with a claimable bonus claims it,
 * schedules the reminder, fills the wheel and opens the panel; the spin button then turns the
 * wheel, and the end of that turn starts the reveal of the prize and the collect buttons.
 * FillTexts leaves the winning slice in _prizeIndex, which the turn and the reveal both read.
 * Update runs separately, counting down to the next bonus with _dailyTimer, which restarts at each
 * presentation.
 */
#include "economy/DailyBonusManager.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <optional>
#include <random>

#include "core/UserModelManager.h"
#include "core/events/DailyBonusSoundEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/utils/DateUtils.h"
#include "economy/IAdManager.h"
#include "economy/IEconomyNetwork.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/Time.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/services/PlatformServices.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace {

void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

GameObject* Of(Button* button) { return button ? button->gameObject() : nullptr; }

// Without an ease the tween keeps the engine's default curve.
void ScaleTo(GameObject* object, Vector3 scale, float duration, float delay = 0, std::optional<Ease> ease = {}) {
  if (!object) return;
  Tween tween = Tween::Scale(object->transform(), scale, duration).SetDelay(delay);
  if (ease) tween.SetEase(*ease);
}

// Shown when it starts to move: until then it would stand over the wheel.
void SlideDown(GameObject* object, float by, float duration, float delay) {
  if (!object) return;
  // The target is fixed now, not when the delay ends: an object at y 100 moved by 700 lands at
  // -600.
  const float to = object->transform().localPosition().y - by;
  Sequence slide = Sequence::Create();
  slide.AppendInterval(delay);
  slide.AppendCallback([object] { object->SetActive(true); });
  slide.Append(Tween::LocalMoveY(object->transform(), to, duration));
  slide.SetLink(*object);
}

// The confetti's full size in this scene (the effects are pictures, not particle systems).
constexpr float kConfetti = 1.0f;

}  // namespace

std::string DailyBonusManager::FloatText(float value) {
  // Whole values below ten million print without a fraction, so 450.0 gives "450"; 237.5 falls
  // through to to_chars, which writes the shortest text that reads back as the same float.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e7f)
    return std::to_string(static_cast<long long>(value));
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the end of the text comes from result.ptr.
  return std::string(buffer, result.ptr);
}

// On a day without a clock change, a bonus due at 03:20 gets 10 - 3 = 7 hours added and fires at
// 10:20; from 10:00 on the time stays as it is.
std::int64_t DailyBonusManager::ReminderTime(std::int64_t now, std::int64_t seconds) {
  std::time_t fire = static_cast<std::time_t>(now + seconds);
  std::tm local{};
  localtime_r(&fire, &local);
  // Nobody is woken for chips: a bonus due in the night is reminded at ten, minutes kept.
  if (local.tm_hour < 10) fire += static_cast<std::time_t>(10 - local.tm_hour) * 3600;
  return static_cast<std::int64_t>(fire);
}

void DailyBonusManager::OnEnable() { EventBus::Instance().Subscribe(this, &DailyBonusManager::UpdateUserModelProcess); }

void DailyBonusManager::OnDisable() { EventBus::Instance().Unsubscribe(this, &DailyBonusManager::UpdateUserModelProcess); }

void DailyBonusManager::Start() {
  PlatformServices::LocalNotifications().RegisterChannel(kChannel, "Bedava Çip", "Günlük bonus hatırlatması");
  if (light)
    Tween::Rotate(light->transform(), {0, 0, -(30.0f * _prizeIndex + kRestAngle)}, 360, RotateMode::FastBeyond360);
  ScaleTo(topTitle, {1, 1, 1}, 0.5f, 1);
  ScaleTo(Of(spin), {1, 1, 1}, 0.5f, 1);
  if (spin) spin->onClick.AddListener([this] { PlayWheelAnimation(); });
  // Closing is enough here: the bonus was already claimed when the panel opened.
  if (claim) claim->onClick.AddListener([this] { Show(area, false); });
  if (adClaim)
    adClaim->onClick.AddListener([this] {
      Show(area, false);
      CollectWithAd();
    });
  if (collectNext)
    collectNext->onClick.AddListener([this] {
      if (nm) nm->GetNextDailyBonus();
    });
}

void DailyBonusManager::Update() {
  _dailyTimer += Time::deltaTime();
  // NextDailyBonusTime is used as a length in seconds, not a clock time. The cast drops the
  // fraction, so with 3600 to wait and 3599.9 elapsed one second still remains, and the button
  // opens only after the full wait.
  const std::int64_t remaining = UserModelManager::NextDailyBonusTime() - static_cast<std::int64_t>(_dailyTimer);
  if (remaining <= 0) {
    SetCollectButton(true);
    return;
  }
  SetCollectButton(false);
  if (nextDailyBonusTime) nextDailyBonusTime->text = Utils::DateUtils::GetFormattedText(remaining);
}

// The button is enabled or disabled, not hidden. The label is written only for the enabled state;
// while waiting, Update writes the countdown there.
void DailyBonusManager::SetCollectButton(bool visible) {
  if (collectNext) collectNext->interactable = visible;
  if (visible && nextDailyBonusTime) nextDailyBonusTime->text = "TOPLA";
}

void DailyBonusManager::SetRatio(float ratio) {
  _adRatio = ratio;
  // The texts are rewritten so that a ratio arriving after the bonus was presented still shows.
  WriteCollectTexts();
}

void DailyBonusManager::WriteCollectTexts() {
  const float bonus = static_cast<float>(UserModelManager::DailyBonusChip());
  if (collectText) collectText->text = std::to_string(UserModelManager::DailyBonusChip());
  // The ad button shows the bonus plus the share: 300 at a ratio of 0.5 gives "450".
  if (adCollectText) adCollectText->text = FloatText(_adRatio * bonus + bonus);
}

void DailyBonusManager::UpdateUserModelProcess(const UpdateUserModel&) {
  // Other code posts this event for ordinary model changes too; without a claimable bonus they
  // must not reopen the panel.
  if (!UserModelManager::CanClaimDailyBonus()) return;
  UserModelManager::ClaimDailyBonus();
  SetNextDailyBonusNotification();
  FillTexts(std::to_string(UserModelManager::DailyBonusChip()));
  WriteCollectTexts();
  Show(area, true);
  // The countdown runs from this moment, so the elapsed time starts again; Update then sets the
  // button's state from it.
  _dailyTimer = 0;
  if (collectNext) collectNext->interactable = false;
}

bool DailyBonusManager::IsNotFillAll() const {
  for (const Text* slice : prizeList)
    if (slice && slice->text.empty()) return true;
  return false;
}

// With twelve empty slices, the counter runs from 4 to 15 and the amounts 200, 250 and so on up to
// 750 each land on a randomly drawn slice. A taken slice is left alone and another is drawn with
// the same amount. Slices that already hold text keep it.
void DailyBonusManager::FillTexts(const std::string& prize) {
  if (prizeAreaText) prizeAreaText->text = prize;
  if (prizeList.size() < static_cast<std::size_t>(kSlices)) return;
  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<int> slice(0, kSlices - 1);
  int counter = 4;
  while (IsNotFillAll()) {
    const int k = slice(random);
    const std::string candidate = std::to_string(counter * 50);
    if (prizeList[k]->text.empty()) {
      prizeList[k]->text = candidate;
      ++counter;
    }
    // This also runs when the drawn slice was taken, but the amount stays the same until it is
    // placed, so the last write is the slice that shows the prize.
    if (candidate == prize) _prizeIndex = k;
  }
}

void DailyBonusManager::PlayWheelAnimation() {
  EventBus::Instance().Post(Events::DailyBonusSoundEvent());
  ScaleTo(circleArea, {1, 1, 1}, 2);
  ScaleTo(Of(spin), {0, 0, 0}, 0.5f);
  if (!innerArea) return;
  // Each of the twelve slices spans 30 degrees, so index 3 turns to 2145 + 90 = 2235. The reveal
  // hangs on completion, so that it cannot start while the wheel is still turning.
  Tween::Rotate(innerArea->transform(), {0, 0, kRestAngle + 30.0f * _prizeIndex}, 3, RotateMode::FastBeyond360)
      .OnComplete([this] { PlayParticleAnimation(); });
}

void DailyBonusManager::PlayParticleAnimation() {
  ScaleTo(prizeArea, {1, 1, 1}, 0.25f);
  if (_prizeIndex >= 0 && static_cast<std::size_t>(_prizeIndex) < prizeList.size() && prizeList[_prizeIndex])
    ScaleTo(prizeList[_prizeIndex]->gameObject(), {0, 0, 0}, 0.25f);
  ScaleTo(pin, {0, 0, 0}, 0.25f);
  // Whether an ad can be offered is decided once, as the wheel stops. Without a loaded video the
  // ad button is hidden and the plain claim button moves to x 0; the later slide changes only its
  // y, so it stays centred.
  if (!(am && am->IsRewardedVideoLoaded())) {
    Show(Of(adClaim), false);
    if (claim) {
      Vector3 at = claim->gameObject()->transform().localPosition();
      claim->gameObject()->transform().SetLocalPosition({0, at.y, at.z});
    }
  } else {
    SlideDown(Of(adClaim), 700, 0.5f, 1.2f);
  }
  SlideDown(Of(claim), 700, 0.5f, 1.2f);
  if (title) {
    Tween::LocalMoveY(title->transform(), title->transform().localPosition().y + 300, 0.5f);
    Tween::ScaleX(title->transform(), 1, 0.2f);
  }
  for (GameObject* confetti : {confetti1, confetti2}) {
    if (!confetti) continue;
    // The second confetti picture is mirrored by a negative x scale.
    const float x = confetti == confetti2 ? -kConfetti : kConfetti;
    Tween::Scale(confetti->transform(), {x, kConfetti, kConfetti}, 0.2f).SetDelay(1.5f).OnComplete([confetti] {
      // It is activated after the delay and the scaling, at 1.7 seconds, just as the buttons
      // finish their slide (1.2 + 0.5).
      confetti->SetActive(true);
    });
  }
  ScaleTo(enstrument1, {-1, 1, 1}, 0.45f, 1.5f, Ease::OutExpo);
  ScaleTo(enstrument2, {1, 1, 1}, 0.45f, 1.5f, Ease::OutExpo);
  Show(confetti3, true);
}

void DailyBonusManager::CollectWithAd() {
  if (!am) return;
  am->ShowVideoForDailyBonus([this](bool watched) {
    if (!watched) {
      EventBus::Instance().Post(
          ServerInfoEvent("Reklamın tamamını izlemediğiniz için hesabınıza sadece günlük bonusunuz yatırılmıştır."));
      return;
    }
    const float bonus = static_cast<float>(UserModelManager::DailyBonusChip());
    // Only the share is requested, since the bonus itself was claimed earlier: for 300 at 0.5 the
    // server is asked for "150", while the message names the sum, 450.
    if (nm) nm->JustAddChip(FloatText(_adRatio * bonus));
    EventBus::Instance().Post(ServerInfoEvent("Ekstralı günlük bonusunuz olan " + FloatText(_adRatio * bonus + bonus) +
                                              " çip hesabınıza yatırılmıştır."));
  });
}

void DailyBonusManager::SetNextDailyBonusNotification() {
  LocalNotification reminder;
  reminder.channelId = kChannel;
  reminder.title = kReminderTitle;
  reminder.text = kReminderText;
  reminder.fireTime = ReminderTime(Utils::DateUtils::UnixNow(), UserModelManager::NextDailyBonusTime());
  PlatformServices::LocalNotifications().Schedule(reminder);
}
