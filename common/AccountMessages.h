#pragma once
// The account messages clients send: "account_update", "link_social" and "unlink_social".
// Each is answered with the cid alone.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// Only the given fields change.
struct AccountUpdateRequest {
  static constexpr const char* kDisplayName = "display_name";
  static constexpr const char* kAvatarUrl = "avatar_url";
  std::optional<std::string> displayName;
  std::optional<std::string> avatarUrl;
  nlohmann::json Write() const;
};

// "link_social" (with `import`: the social friends who play become friends) and "unlink_social"
// (no `import`).
struct LinkSocialRequest {
  static constexpr const char* kToken = "token";
  static constexpr const char* kImport = "import";
  std::string token;
  std::optional<bool> import;
  nlohmann::json Write() const;
};

}  // namespace Wire
