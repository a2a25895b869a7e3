/*
 * Converts the friend RPC bodies to JSON, with ordered_json keeping the request keys in the order
 * written here, and reads the name and picture answer back.
 */
#include "FriendRpcPayloads.h"

#include "WireRead.h"

namespace Wire {

namespace {
constexpr const char* kName = "name";
constexpr const char* kPp = "pp";
}  // namespace

nlohmann::ordered_json NameAndPictureRequest::Write() const { return {{kUserId, userId}}; }

nlohmann::json NameAndPicture::Write() const { return {{kName, name}, {kPp, pp}}; }

NameAndPicture NameAndPicture::Read(const nlohmann::json& j) { return {Tolerant::Name(j, kName), Tolerant::Text(j, kPp)}; }

nlohmann::ordered_json AutoFriendPayload::Write() const { return {{kFrom, from}, {kTo, to}}; }

}  // namespace Wire
