#pragma once
// The prize wheel (Çarkıfelek): the player picks a stake, the server takes it and draws a
// multiplier, and the wheel stops on a slice worth multiplier × stake, or on an empty slice
// ("BOŞ") when the multiplier matches none.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

class Button;
class CarkifelekProfileManager;
class FillCarkifelek;
class GameObject;
class IEconomyNetwork;
class Text;

class CarkifelekManager : public Behaviour {
 public:
  GameObject* area = nullptr;
  Button* close = nullptr;
  Button* spin = nullptr;
  Button* rightButton = nullptr;
  Button* leftButton = nullptr;
  std::vector<Text*> prizeList;  // the 12 slices
  GameObject* prizeArea = nullptr;
  GameObject* pin = nullptr;
  Text* prizeAreaText = nullptr;
  Text* feeText = nullptr;
  GameObject* innerArea = nullptr;
  GameObject* confetti1 = nullptr;
  GameObject* confetti2 = nullptr;
  GameObject* confetti3 = nullptr;
  CarkifelekProfileManager* _profileManager = nullptr;
  IEconomyNetwork* nm = nullptr;
  std::vector<std::int64_t> _fee;  // the stakes offered, smallest first

  static constexpr int kSlices = 12;
  static constexpr float kRestAngle = 2145;
  static constexpr float kWaitingAngle = 107250;
  static inline const std::string kEmpty = "BOŞ";

  void Show();
  void FillTexts(const FillCarkifelek& e);
  void Refill();
  bool IsNotFillAll() const;
  void PlayWheelAnimation();
  int GetPrizeIndex(int multiplier);
  void PlayParticleAnimation(int mult);
  void ResetItems();
  void AllButtons(bool enable);
  void ChangeStake(int step);

  int PrizeIndex() const { return _prizeIndex; }
  int FeeIndex() const { return _feeIndex; }
  std::int64_t Fee() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void Result(int mult);

  int _prizeIndex = 0;
  int _feeIndex = 0;
  Tween _waiting;
};
