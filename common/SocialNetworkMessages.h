#pragma once
// The social network stand-in's web messages (the game server's /social/): the sign-in and its
// token answer, the signed-in player's profile ("/me"), the friendship between two of its
// accounts, and the address of an account's picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

// The stand-in's paths, below the social base (/social/).
inline constexpr std::string_view kSocialSignInPath = "login";
inline constexpr std::string_view kSocialProfilePath = "me";
inline constexpr std::string_view kSocialFriendsPath = "friends";

// POST {social}/login: who signs in on the network's own screen.
struct SocialSignIn {
  static constexpr const char* kName = "name";
  static constexpr const char* kEmail = "email";
  std::string name;
  std::string email;
  std::vector<std::string> permissions;
  nlohmann::json Write() const;
};

// The access token, as a query or body field when it does not come as "Authorization: Bearer".
inline constexpr const char* kSocialAccessToken = "access_token";

// The sign-in's answer; the client reads it by the tolerant rule.
struct SocialSignInAnswer {
  std::string accessToken;
  std::string userId;
  std::string name;
  std::string firstName;
  std::string email;
  std::optional<std::int64_t> expiresIn;  // seconds
  bool operator==(const SocialSignInAnswer&) const = default;
  nlohmann::json Write() const;
  static SocialSignInAnswer Read(const nlohmann::json& j);
};

// GET {social}/me?fields=…: the signed-in account.
struct SocialProfile {
  static constexpr std::string_view kQuery = "/me?fields=name,email,first_name";
  std::string id;
  std::string name;
  std::string firstName;
  std::string email;
  bool operator==(const SocialProfile&) const = default;
  nlohmann::json Write() const;
  static SocialProfile Read(const nlohmann::json& j);
};

// POST {social}/friends {"id"}: the signed-in account befriends the account `id`.
struct SocialFriendRequest {
  static constexpr const char* kId = "id";
  std::string id;
  nlohmann::json Write() const;
};

// An account's picture, below the picture base: "<id>/picture", 50 pixels square, or 200 with
// the size "large".
inline constexpr std::string_view kSocialPicturePath = "/picture";
inline constexpr const char* kSocialPictureSize = "type";
inline constexpr std::string_view kSocialPictureLarge = "large";
std::string SocialLargePicturePath(const std::string& accountId);

}  // namespace Wire
