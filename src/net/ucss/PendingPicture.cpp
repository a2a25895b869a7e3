/*
 * Asks DownloadImageManager for the waiting picture when the component is enabled.
 */
#include "net/ucss/PendingPicture.h"

#include "net/ucss/DownloadImageManager.h"

void PendingPicture::OnEnable() {
  if (url.empty() || !image) return;
  std::string waiting = std::move(url);
  // Emptied before the call, since GetImage may store an address here again.
  url.clear();
  DownloadImageManager::GetImage(waiting, image);
}
