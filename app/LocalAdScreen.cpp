/*
 * Mirrors the ad services' state onto scene objects. On each frame Update asks which ad is showing
 * and switches every view to match, then drives the rewarded video's moving parts. The close
 * methods only tell the services, so a view goes away once Update sees the new state.
 */
#include "LocalAdScreen.h"

#include <cmath>
#include <string>

#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAppOpenAds.h"

namespace {
// Acts only on a difference, so the per-frame calls don't repeat SetActive.
void SetShown(GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}
}  // namespace

void LocalAdScreen::Close() {
  if (ads) ads->CloseShowing();
}

void LocalAdScreen::CloseAppOpen() {
  if (appOpenAds) appOpenAds->CloseShowing();
}

void LocalAdScreen::Update() {
  SetShown(appOpen, appOpenAds && appOpenAds->IsShowing());
  const auto kind = ads ? ads->ShowingKind() : LocalAds::Showing::None;
  bool bannerRoom = true;
  for (GameObject* screen : bannerFreeScreens) bannerRoom = bannerRoom && !(screen && screen->activeInHierarchy());
  SetShown(banner, ads && ads->IsBannerShown() && kind == LocalAds::Showing::None && bannerRoom);
  SetShown(interstitial, kind == LocalAds::Showing::Interstitial);
  SetShown(video, kind == LocalAds::Showing::Rewarded);
  // Rewarded can only have come from a non-null ads, so the code below uses it unchecked.
  if (kind != LocalAds::Showing::Rewarded) return;
  const double left = ads->SecondsLeft();
  if (countdown) countdown->text = "Ödül için " + std::to_string(static_cast<int>(std::ceil(left))) + " sn";
  const double total = ads->RewardedSeconds();
  const float share = total > 0 ? static_cast<float>(1.0 - left / total) : 1.0f;
  if (progress) {
    auto* rect = progress->gameObject()->rectTransform();
    rect->sizeDelta = {progressWidth * share, rect->sizeDelta.y};
    // Moving left by half the missing width holds the left edge still: width 800 at share 0.25
    // gives 200 wide at x -300, edge at -400.
    rect->SetAnchoredPosition({-progressWidth / 2 * (1 - share), rect->anchoredPosition().y});
  }
  if (picture) picture->gameObject()->transform().SetLocalEulerAngles({0, 0, static_cast<float>(std::fmod(Time::time() * 90.0, 360.0))});
}
