#pragma once
// What the local ad network shows in the window: the banner strip at the foot of the screen, the
// interstitial, and the rewarded video with its countdown, each with a close button. The video's
// close button ends it early, so it earns nothing. Follows the network's state every frame.
#include <vector>

#include "platform/scene/Behaviour.h"

class GameObject;
class Image;
class LocalAds;
class LocalAppOpenAds;
class Text;

class LocalAdScreen : public Behaviour {
 public:
  LocalAds* ads = nullptr;  // null: the ads are not the local network's and nothing shows
  GameObject* banner = nullptr;
  // Screens whose foot holds what the player needs (the table's own plate, the end screen's "play
  // again" button): the banner strip is not drawn over them.
  std::vector<GameObject*> bannerFreeScreens;
  GameObject* interstitial = nullptr;
  GameObject* video = nullptr;
  LocalAppOpenAds* appOpenAds = nullptr;  // the app-open ad's service, when local
  GameObject* appOpen = nullptr;
  Text* countdown = nullptr;  // "Ödül için 4 sn"
  Image* progress = nullptr;  // the video's progress bar, full width at its end
  Image* picture = nullptr;   // the video's picture, turning while it plays
  float progressWidth = 0;

  void Close();
  void CloseAppOpen();

 protected:
  void Update() override;
};
