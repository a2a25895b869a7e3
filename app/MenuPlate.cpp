#include "MenuPlate.h"

#include "core/UserModelManager.h"
#include "core/utils/ChipUtils.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Text.h"

void MenuPlate::Update() {
  if (name) name->text = UserModelManager::UserName();
  if (chips) chips->text = Utils::ChipUtils::FormatChip(UserModelManager::Chips());
  // The picture only when its address changes: each load is a download.
  std::string url = UserModelManager::PpUrl();
  if (picture && url != _pictureUrl) {
    _pictureUrl = url;
    DownloadImageManager::GetImage(url, picture);
  }
}
