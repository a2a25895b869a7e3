#include "social/LeaderboardUser.h"

#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

void LeaderboardUser::Initalize(const std::string& username, const std::string& ppUrl, const std::string& chip) {
  if (nameUI) nameUI->text = username;
  if (chipUI) chipUI->text = chip;
  // The picture address comes from another player: the image cache fetches http(s) only.
  if (!profile) return;
  DownloadImageManager::GetImage(ppUrl, profile);
  // A blank row shows no picture at all.
  profile->gameObject()->SetActive(!username.empty() || !ppUrl.empty());
}
