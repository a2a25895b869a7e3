/*
 * Chooses what the player meets at start-up: the terms panel, the profile introduction or the
 * special offer. PlayerPrefs keys mark what has been dealt with, and only their presence is
 * tested, so each key is stored as its own value. StartSequence runs a task in which the
 * introduction takes precedence over the offer.
 */
#include "economy/FTManager.h"

#include "core/UserModelManager.h"
#include "core/events/InAppInitializedEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"

namespace {
void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void FTManager::Awake() { _isFresh = !PlayerPrefs::HasKey(FRESH_KEY); }

void FTManager::OnEnable() { EventBus::Instance().Subscribe(this, &FTManager::InitializedInApp); }

void FTManager::OnDisable() { EventBus::Instance().Unsubscribe(this, &FTManager::InitializedInApp); }

void FTManager::Start() {
  if (tosPpAccept)
    tosPpAccept->onClick.AddListener([this] {
      Show(topPpArea, false);
      PlayerPrefs::SetString(IS_WHAT_KEY, IS_WHAT_KEY);
    });
  if (tosPpUrl)
    tosPpUrl->onClick.AddListener([] { PlatformServices::Browser().OpenURL(BuildSettings::WebSiteBase() + "pp.html"); });
  if (openProfile) openProfile->onClick.AddListener([this] { OpenProfile(); });
  if (closeIntro) closeIntro->onClick.AddListener([this] { Close(); });
}

void FTManager::InitializedInApp(const InAppInitializedEvent&) {
  _isInitializedInApp = true;
  _canShowRemoveAd = true;
}

void FTManager::StartSequence() { StartTask(Sequence()); }

Task FTManager::Sequence() {
  // The introduction needs at least two matches and no stored key.
  _isFreshForViewer = UserModelManager::GetMatchCount() > 1 && !PlayerPrefs::HasKey(FRESH_VIEWER_KEY);
  if (_isFreshForViewer && !UserModelManager::IsWhat()) {
    Show(ftueArea, true);
    // Ending here keeps the offer from appearing over the introduction.
    co_return;
  }
  if (!_canShowSpecialOffer) co_return;
  // The switch was read before this wait, so a change during the two seconds does not affect this
  // offer.
  co_await Task::Wait(kOfferDelaySeconds);
  if (sendSpecialOffer) sendSpecialOffer();
}

void FTManager::OpenProfile() {
  PlayerPrefs::SetString(FRESH_VIEWER_KEY, FRESH_VIEWER_KEY);
  Show(ftueArea, false);
  if (requestOwnProfile) requestOwnProfile();
}

void FTManager::Close() {
  // Both ways out of the introduction store the key, so it is not shown again.
  PlayerPrefs::SetString(FRESH_VIEWER_KEY, FRESH_VIEWER_KEY);
  Show(ftueArea, false);
}

void FTManager::ShowTosPp() {
  if (UserModelManager::IsWhat() && !PlayerPrefs::HasKey(IS_WHAT_KEY)) Show(topPpArea, true);
}

void FTManager::SetNotFresh() {
  // Only the stored key changes. _isFresh keeps what Awake read, so IsFresh gives the same answer
  // for the rest of this run.
  if (_isFresh) PlayerPrefs::SetString(FRESH_KEY, FRESH_KEY);
}
