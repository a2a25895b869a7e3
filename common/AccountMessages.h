#pragma once
// The account messages clients send: "account_update", "link_social" and "unlink_social".
// Each is answered with the cid alone.
#include <optional>
#include <string>
#include <string_view>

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

  // The error answer when the social account belongs to another player: the client knows it by
  // this word in the message (and then moves the device to that player).
  static constexpr int kTakenCode = 6;
  static constexpr std::string_view kTakenMessage = "social account already linked to another player";
  static constexpr std::string_view kTakenWord = "already";
  static bool IsTaken(std::string_view errorMessage) { return errorMessage.find(kTakenWord) != std::string_view::npos; }
};

}  // namespace Wire
