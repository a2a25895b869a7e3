/*
 * Converts the social sign-in, profile and friendship messages to and from JSON, and builds the
 * address of a large picture. The name and email keys are taken from SocialSignIn by the answer
 * and the profile as well, so changing them there changes all three messages.
 */
#include "SocialNetworkMessages.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kPermissions = "permissions";
constexpr const char* kUserId = "user_id";
constexpr const char* kFirstName = "first_name";
constexpr const char* kExpiresIn = "expires_in";
constexpr const char* kId = "id";
}  // namespace

json SocialSignIn::Write() const { return {{kName, name}, {kEmail, email}, {kPermissions, permissions}}; }

json SocialSignInAnswer::Write() const {
  json j = {{kSocialAccessToken, accessToken}, {kUserId, userId},  {SocialSignIn::kName, name},
            {kFirstName, firstName},           {SocialSignIn::kEmail, email}};
  // Written only when known, so an unset lifetime reads back as unset and not as 0 seconds.
  if (expiresIn) j[kExpiresIn] = *expiresIn;
  return j;
}

SocialSignInAnswer SocialSignInAnswer::Read(const json& j) {
  // The values go by position; the lifetime starts unset and is filled in below if the key is
  // found.
  SocialSignInAnswer read{T::Text(j, kSocialAccessToken), T::Text(j, kUserId), T::Text(j, SocialSignIn::kName),
                          T::Text(j, kFirstName), T::Text(j, SocialSignIn::kEmail), std::nullopt};
  if (auto* expires = T::Find(j, kExpiresIn)) read.expiresIn = T::ToInt64(*expires);
  return read;
}

json SocialProfile::Write() const {
  return {{kId, id}, {SocialSignIn::kName, name}, {kFirstName, firstName}, {SocialSignIn::kEmail, email}};
}

SocialProfile SocialProfile::Read(const json& j) {
  return {T::Text(j, kId), T::Text(j, SocialSignIn::kName), T::Text(j, kFirstName), T::Text(j, SocialSignIn::kEmail)};
}

json SocialFriendRequest::Write() const { return {{kId, id}}; }

// The result is relative to the picture base: account "42" gives "42/picture?type=large".
std::string SocialLargePicturePath(const std::string& accountId) {
  return accountId + std::string(kSocialPicturePath) + "?" + kSocialPictureSize + "=" + std::string(kSocialPictureLarge);
}

}  // namespace Wire
