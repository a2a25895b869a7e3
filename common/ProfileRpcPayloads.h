#pragma once
// The payloads and answers of the profile RPCs (Protocol::Rpc): "profile" (a player's record
// with who has looked at it), "replace_device" (move this device to the game account linked
// to a social-network account) and the answer of "facebookPrize" (the one-time sign-in prize).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

// "profile": whose profile to show.
struct ProfileRequest {
  static constexpr const char* kId = "id";
  std::string id;
  nlohmann::ordered_json Write() const;
};

// One player who looked at a profile.
struct ProfileViewer {
  std::string name;
  std::string uid;
  std::int64_t time = 0;  // Unix seconds
  std::string ppUrl;
  bool operator==(const ProfileViewer&) const = default;
};

// The "profile" answer:
// {"user_data": {"chip", "user_name", "facebook_id",
//                "data": [{"user_id", "value": {"gamesPlayed", "lost", "wins", "viewers": [viewer]}}]}}
// with the viewers oldest first.
struct ProfileAnswer {
  static constexpr std::size_t kMaxViewers = 100;
  std::int64_t chip = 0;
  std::string userName;
  std::string facebookId;
  std::string userId;
  std::int64_t gamesPlayed = 0;
  std::int64_t lost = 0;
  std::int64_t wins = 0;
  std::vector<ProfileViewer> viewers;
  bool operator==(const ProfileAnswer&) const = default;

  nlohmann::json Write() const;
  static ProfileAnswer Read(const nlohmann::json& j);
};

// "replace_device": the social-network account (its id and an access token that proves it) and
// the device to move to the game account linked to it. The answer is {"ok": "ok"} on success.
struct ReplaceDeviceRequest {
  static constexpr const char* kFacebookId = "facebook_id";
  static constexpr const char* kDeviceId = "device_id";
  static constexpr const char* kToken = "token";
  std::string facebookId;
  std::string deviceId;
  std::string token;  // a secret: sent, never logged
  nlohmann::ordered_json Write() const;
};

struct ReplaceDeviceAnswer {
  static constexpr const char* kOk = "ok";
  static constexpr const char* kMoved = "ok";  // the value of `ok` when the device was moved
  std::string ok;
  bool operator==(const ReplaceDeviceAnswer&) const = default;
  nlohmann::json Write() const;
  static ReplaceDeviceAnswer Read(const nlohmann::json& j);
};

// The "facebookPrize" answer: the balance after the prize, 0 when it was paid before.
struct FacebookPrizeAnswer {
  static constexpr const char* kChip = "chip";
  std::int64_t chip = 0;
  bool operator==(const FacebookPrizeAnswer&) const = default;
  nlohmann::json Write() const;
  static FacebookPrizeAnswer Read(const nlohmann::json& j);
};

}  // namespace Wire
