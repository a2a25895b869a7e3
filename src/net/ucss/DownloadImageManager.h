#pragma once
// Shows a picture from the network in an image element. The built-in default picture
// ("PP/defaultpp") stands in while the picture loads and stays when it cannot be had; an image
// that is not active in the scene gets the default at once and nothing is downloaded until it
// is shown (PendingPicture). An empty address shows the default and drops the earlier request.
// Pictures are kept by the image cache (memory, and disk under the folder given at start);
// a loaded one is registered with Resources under its cache name, and the renderer reads its
// encoded bytes from Cache().EncodedBytes(name).
#include <string>

class Image;
class ImageCache;

class DownloadImageManager {
 public:
  static constexpr const char* kDefaultPicture = "PP/defaultpp";

  static void GetImage(const std::string& url, Image* image);

  // Where downloaded pictures are kept on disk (the data folder's ImageCache/); before it is
  // set they are kept in memory only.
  static void SetCacheFolder(const std::string& folder);
  static ImageCache& Cache();
};
