#pragma once
// Cloud file storage for problem reports: bytes uploaded under a name in the storage bucket.
#include <string>
#include <vector>

#include "platform/loop/Future.h"

class ICloudStorage {
 public:
  virtual ~ICloudStorage() = default;
  // The session's token, sent as the upload's bearer credential.
  virtual void SetAuthToken(std::string token) = 0;
  // Completes on the main loop: a value when stored, an error when refused, failed or cancelled.
  // A name outside the safe storage path characters is refused without a request.
  virtual Future<Unit> Upload(const std::string& name, std::vector<unsigned char> bytes) = 0;
};
