/*
 * Uploads bytes with one HTTP PUT and reports the outcome through a future. Unsafe names are
 * refused before any request starts.
 */
#include "platform/services/LocalCloudStorage.h"

#include "Protocol.h"
#include "platform/settings/BuildSettings.h"

Future<Unit> LocalCloudStorage::Upload(const std::string& name, std::vector<unsigned char> bytes) {
  std::string bucket = BuildSettings::StorageBucket();
  // The name must not steer the upload outside the bucket.
  if (!Protocol::IsSafeStoragePath(name) || !Protocol::IsSafeStoragePath(bucket)) {
    return MakeReadyFuture<Unit>(Error{"refused storage name: " + name});
  }
  HttpCall call;
  call.method = "PUT";
  // No slash is put between base and bucket, so the base has to end with its own.
  call.url = BuildSettings::StorageBase() + bucket + "/" + name;
  call.headers = {"Content-Type: text/plain; charset=utf-8"};
  if (!_authToken.empty()) call.headers.push_back("Authorization: Bearer " + _authToken);
  call.body.assign(bytes.begin(), bytes.end());
  call.timeoutSeconds = 60;
  Promise<Unit> promise;
  // Without an error text the status supplies one: 404 becomes "HTTP 404", with 404 as the code.
  _http.Start(std::move(call), [promise](const HttpResult& result) {
    if (result.ok())
      promise.Complete(Unit{});
    else
      promise.Complete(Error{result.error.empty() ? "HTTP " + std::to_string(result.status) : result.error,
                             static_cast<int>(result.status)});
  });
  return promise.GetFuture();
}
