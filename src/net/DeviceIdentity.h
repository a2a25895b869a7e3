#pragma once
// The device's unique identifier for device authentication: generated once and kept in the
// data folder, so the same device signs in to the same account after every restart.
#include <string>
#include <string_view>

class DeviceIdentity {
 public:
  static constexpr const char* kFileName = "device_id";

  // The id stored in `dataFolder`; a new one is generated and stored when there is none (or
  // the stored one is not a valid id). When the folder cannot be written the id lasts this run.
  static std::string LoadOrCreate(const std::string& dataFolder);
  // 10 to 128 printable ASCII characters, no spaces: what the server accepts.
  static bool IsValid(std::string_view id);
  static std::string Generate();
};
