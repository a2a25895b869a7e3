#pragma once
// The base of every request of the transaction layer, and the callback types.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class HttpTransfer;

namespace Ucss {

// A picture delivered by a texture request: its encoded bytes and size (0 x 0 when the bytes
// are not a picture).
struct Texture {
  std::string encoded;
  int width = 0;
  int height = 0;
  bool readable = true;
};
// Audio requests complete without delivering anything.
struct AudioClip {};

using EventHandlerHTTPWWW = std::function<void(HttpTransfer& www, const std::string& id)>;
using EventHandlerHTTPBytes = std::function<void(const std::vector<std::uint8_t>& bytes, const std::string& id)>;
using EventHandlerHTTPTexture = std::function<void(const Texture& texture, const std::string& id)>;
using EventHandlerHTTPString = std::function<void(const std::string& text, const std::string& id)>;
using EventHandlerAudioClip = std::function<void(const AudioClip& clip, const std::string& id)>;
using EventHandlerDownloadProgress = std::function<void(float progress)>;
using EventHandlerUploadProgress = std::function<void(float progress)>;
using EventHandlerServiceError = std::function<void(const std::string& error, const std::string& id)>;
using EventHandlerServiceTimeOut = std::function<void(const std::string& id)>;

struct UCSSRequest {
  virtual ~UCSSRequest() = default;

  std::string url;
  std::string transactionId;
  EventHandlerServiceError onError;
  EventHandlerServiceTimeOut onTimeOut;
  std::int32_t timeOut = 0;  // 0: the layer's default; -1: never
  std::int32_t tries = 0;    // attempts allowed in all; 0 or 1: no restart
};

}  // namespace Ucss
