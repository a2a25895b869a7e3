#pragma once
// The cloud storage stand-in (the game server's /storage/): its answer to a stored object.
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// PUT {storage}/<bucket>/<name>: where the object now lives.
struct StoredObject {
  std::string bucket;
  std::string name;
  bool operator==(const StoredObject&) const = default;
  nlohmann::json Write() const;
  static StoredObject Read(const nlohmann::json& j);
};

}  // namespace Wire
