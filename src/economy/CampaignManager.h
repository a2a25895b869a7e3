#pragma once
// The timed special offer: after a match or the prize wheel, a player who has lost enough of
// the day's first chips is offered the pack of the campaign stage, once a day per stage, with a
// five-minute countdown that a purchase ends.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "economy/ICampaignManager.h"
#include "platform/scene/Behaviour.h"

class BuyChipsEvent;
class Button;
class FillCarkifelek;
class GameObject;
class IPurchaseManager;
class InAppInitializedEvent;
class ShouldShowCampaignEvent;
class SpecialOfferPopup;
class Text;
class UpdateUserModel;

class CampaignManager : public Behaviour, public ICampaignManager {
 public:
  IPurchaseManager* pm = nullptr;
  Text* specialOfferTime = nullptr;
  GameObject* specialOfferTimeArea = nullptr;
  // The scene's offer view, shown again by an insufficient-chips tap while the offer runs.
  SpecialOfferPopup* offerView = nullptr;

  static constexpr std::int64_t TotalTime = 300;
  static inline const std::string CampaignKey = "CampaignKey";
  static inline const std::string InitialChipKey = "InitialChipKey";
  static constexpr std::int64_t kEpochOffset = 10800;  // the campaign clock counts from 03:00 UTC

  // Unix seconds; without it, the wall clock at the start advanced by the game's virtual clock,
  // so the countdown runs on the clock every timer runs on.
  std::function<std::int64_t()> unixNow;

  void OnUserUpdated(const UpdateUserModel& e);
  void OnLogin(const FillCarkifelek& e);
  void InitializedInApp(const InAppInitializedEvent& e);
  void MakeDecisionForCampaign(const ShouldShowCampaignEvent& e);
  void BuyChips(const BuyChipsEvent& e);
  void SetEndTimeOfSpecialOffer(const std::optional<std::string>& text) override;
  std::int64_t GetCurrentEpochTime() const;
  bool IsNotToday(std::int64_t time) const;
  bool IsActive() const override { return _isActive; }

  std::int64_t EndTimeOfSpecialOffer() const { return _endTimeOfSpecialOffer; }
  std::int64_t InitialChip() const { return _initialChip; }
  bool ShowLater() const { return _showLater; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Task Decision();
  bool StoreReady() const;
  std::int64_t Now() const;

  std::int64_t _endTimeOfSpecialOffer = 0;
  std::int64_t _initialChip = 0;
  std::int64_t _currentChip = 0;
  bool _isInitializedInApp = false;
  bool _showLater = false;
  bool _isActive = false;
  std::int64_t _baseUnix = 0;
  double _baseTime = 0;
};
