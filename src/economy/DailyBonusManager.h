#pragma once
// The daily bonus screen: presents the bonus the server granted on a twelve-slice wheel of decoy
// amounts that stops on the slice showing it, then offers to collect it or to watch a rewarded
// ad for a share on top. Counts down to the next bonus and schedules a reminder for it.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/IDailyBonusManager.h"
#include "platform/scene/Behaviour.h"

class Button;
class GameObject;
class IAdManager;
class IEconomyNetwork;
class Text;
class UpdateUserModel;

class DailyBonusManager : public Behaviour, public IDailyBonusManager {
 public:
  GameObject* area = nullptr;
  GameObject* innerArea = nullptr;
  GameObject* light = nullptr;
  GameObject* enstrument1 = nullptr;
  GameObject* enstrument2 = nullptr;
  std::vector<Text*> prizeList;  // the 12 slices
  GameObject* title = nullptr;
  GameObject* topTitle = nullptr;
  GameObject* circleArea = nullptr;
  GameObject* prizeArea = nullptr;
  GameObject* pin = nullptr;
  Text* prizeAreaText = nullptr;
  Text* nextDailyBonusTime = nullptr;
  Text* collectText = nullptr;
  Text* adCollectText = nullptr;
  Button* collectNext = nullptr;
  Button* adClaim = nullptr;
  Button* spin = nullptr;
  Button* claim = nullptr;
  GameObject* confetti1 = nullptr;
  GameObject* confetti2 = nullptr;
  GameObject* confetti3 = nullptr;
  IAdManager* am = nullptr;
  IEconomyNetwork* nm = nullptr;

  static constexpr int kSlices = 12;
  static constexpr float kRestAngle = 2145;  // five turns and 345 degrees: slice 0 under the pin
  static inline const std::string kChannel = "channel_id";
  static inline const std::string kReminderTitle = "🤑 Bedava Çip 🤑";
  static inline const std::string kReminderText = "💰 Bedava Çiplerini Toplamak İçin Tıkla 💰";

  void SetRatio(float ratio) override;
  void UpdateUserModelProcess(const UpdateUserModel& e);
  void FillTexts(const std::string& prize);
  bool IsNotFillAll() const;
  void PlayWheelAnimation();
  void PlayParticleAnimation();
  void CollectWithAd();
  void SetCollectButton(bool visible);
  void SetNextDailyBonusNotification();

  float AdRatio() const { return _adRatio; }
  int PrizeIndex() const { return _prizeIndex; }
  // When a reminder for a bonus due `seconds` after `now` fires: never before 10:00 local time.
  static std::int64_t ReminderTime(std::int64_t now, std::int64_t seconds);
  // A float as its default text ("450", "237.5").
  static std::string FloatText(float value);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  void WriteCollectTexts();

  float _adRatio = 0.5f;
  int _prizeIndex = 0;
  // Seconds since the manager started or the bonus was presented: a double, so that a day of
  // frame times adds up to the day (a float drifts by tens of seconds over an hour).
  double _dailyTimer = 0;
};
