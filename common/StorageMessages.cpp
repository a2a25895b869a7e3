/*
 * Writes and reads where a stored object lives, using the same bucket and name keys in both
 * directions.
 */
#include "StorageMessages.h"

#include "WireRead.h"

namespace Wire {

namespace {
constexpr const char* kBucket = "bucket";
constexpr const char* kName = "name";
}  // namespace

nlohmann::json StoredObject::Write() const { return {{kBucket, bucket}, {kName, name}}; }

StoredObject StoredObject::Read(const nlohmann::json& j) { return {Tolerant::Text(j, kBucket), Tolerant::Text(j, kName)}; }

}  // namespace Wire
