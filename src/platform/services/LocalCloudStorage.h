#pragma once
// Uploads to the game server's storage: PUT {storage}/{bucket}/{name} with the session's bearer
// token, on a worker thread; the result comes back on the main loop.
#include <string>

#include "platform/services/HttpWorker.h"
#include "platform/services/ICloudStorage.h"

class LocalCloudStorage : public ICloudStorage {
 public:
  void SetAuthToken(std::string token) override { _authToken = std::move(token); }
  Future<Unit> Upload(const std::string& name, std::vector<unsigned char> bytes) override;

 private:
  HttpWorker _http;
  std::string _authToken;
};
