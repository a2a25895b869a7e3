#pragma once
// The picture a hidden image was asked to show: DownloadImageManager puts it on the image's
// object instead of downloading, and it asks again the moment the object is shown (a name plate
// filled while its table was still hidden).
#include <string>

#include "platform/scene/Behaviour.h"

class Image;

class PendingPicture : public Behaviour {
 public:
  Image* image = nullptr;
  // Empty: nothing waits (a later request for the image was served or cleared it).
  std::string url;

 protected:
  void OnEnable() override;
};
