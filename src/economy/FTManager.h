#pragma once
// The first-run and start-up sequence: the terms and privacy panel until it is accepted, the
// profile-viewer introduction once, the generic special offer after each connection while the
// remote campaign switch is on, and whether this is the game's first run.
#include <functional>
#include <string>

#include "economy/IFTManager.h"
#include "platform/scene/Behaviour.h"

class Button;
class GameObject;
class InAppInitializedEvent;

class FTManager : public Behaviour, public IFTManager {
 public:
  static inline const std::string FRESH_KEY = "freshKey";
  static inline const std::string FRESH_VIEWER_KEY = "freshKeyForViewer";
  static inline const std::string IS_WHAT_KEY = "isWhat";
  static constexpr double kOfferDelaySeconds = 2;

  GameObject* topPpArea = nullptr;
  GameObject* ftueArea = nullptr;
  // The screen flow's offer (UIManager.SendSpecialOffer).
  std::function<void()> sendSpecialOffer;
  Button* tosPpAccept = nullptr;
  Button* tosPpUrl = nullptr;
  // The introduction's buttons.
  Button* openProfile = nullptr;
  Button* closeIntro = nullptr;
  // Asks the server for the player's own profile (the profile view shows it).
  std::function<void()> requestOwnProfile;

  void StartSequence() override;
  void ShowTosPp() override;
  void SetNotFresh() override;
  bool IsFresh() const override { return _isFresh; }
  void SetCanShowSpecialOffer(bool value) override { _canShowSpecialOffer = value; }
  void OpenProfile();
  void Close();

  bool IsFreshForViewer() const { return _isFreshForViewer; }
  bool CanShowSpecialOffer() const { return _canShowSpecialOffer; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  Task Sequence();
  void InitializedInApp(const InAppInitializedEvent& e);

  bool _canShowSpecialOffer = false;
  bool _isInitializedInApp = false;
  bool _canShowRemoveAd = false;
  bool _isFresh = false;
  bool _isFreshForViewer = false;
  long long _endTimeOfSpecialOffer = -1;
};
