/*
 * Keeps the server address and key in their own fields and the other settings in a map that holds
 * only what was explicitly set. The file and environment loaders both go through Set, so whichever
 * runs later wins for the keys it provides. Getters work out defaults on each call, so base
 * addresses that were not set follow a later change of the server.
 */
#include "platform/settings/BuildSettings.h"

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

namespace {

const char* kServer = "server";
const char* kServerKey = "server_key";

// An empty address stays empty instead of becoming "/".
std::string WithSlash(std::string address) {
  if (!address.empty() && address.back() != '/') address += '/';
  return address;
}

}  // namespace

// This table is also the list of keys Set accepts: a setting missing here is ignored by the file
// and the environment alike.
const std::map<std::string, std::string>& BuildSettings::Names() {
  static const std::map<std::string, std::string> names = {
      {"server", "ZARVENTO_SERVER"},
      {"server_key", "ZARVENTO_SERVER_KEY"},
      {"site_base", "ZARVENTO_SITE_BASE"},
      {"picture_base", "ZARVENTO_PICTURE_BASE"},
      {"storage_base", "ZARVENTO_STORAGE_BASE"},
      {"storage_bucket", "ZARVENTO_STORAGE_BUCKET"},
      {"social_base", "ZARVENTO_SOCIAL_BASE"},
      {"store_base", "ZARVENTO_STORE_BASE"},
      {"push_app_id", "ZARVENTO_PUSH_APP_ID"},
      {"ad_app_id", "ZARVENTO_AD_APP_ID"},
      {"ad_banner_id", "ZARVENTO_AD_BANNER_ID"},
      {"ad_interstitial_id", "ZARVENTO_AD_INTERSTITIAL_ID"},
      {"ad_rewarded_id", "ZARVENTO_AD_REWARDED_ID"},
      {"ad_app_open_id", "ZARVENTO_AD_APP_OPEN_ID"},
  };
  return names;
}

std::string BuildSettings::ServerAddress() { return _serverAddress; }

void BuildSettings::SetServerAddress(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  _serverAddress = std::move(address);
  _serverConfigured = true;
}

// The server and its key go through their setters, so the address is trimmed and marked as
// configured; they never enter the map.
bool BuildSettings::Set(const std::string& key, const std::string& value) {
  if (!Names().count(key)) return false;
  if (key == kServer)
    SetServerAddress(value);
  else if (key == kServerKey)
    SetServerKey(value);
  else
    _values[key] = value;
  return true;
}

std::string BuildSettings::Get(const std::string& key, const char* fallback) {
  auto it = _values.find(key);
  return it != _values.end() ? it->second : std::string(fallback);
}

std::string BuildSettings::Derived(const std::string& key, const char* path) {
  auto it = _values.find(key);
  return WithSlash(it != _values.end() ? it->second : _serverAddress + path);
}

std::string BuildSettings::WebSiteBase() { return Derived("site_base", "/site/"); }
std::string BuildSettings::SocialPictureBase() { return Derived("picture_base", "/pictures/"); }
std::string BuildSettings::StorageBase() { return Derived("storage_base", "/storage/"); }
std::string BuildSettings::StorageBucket() { return Get("storage_bucket", "zarvento-logs"); }
std::string BuildSettings::SocialBase() { return Derived("social_base", "/social/"); }
std::string BuildSettings::StoreBase() { return Derived("store_base", "/store/"); }
std::string BuildSettings::PushAppId() { return Get("push_app_id", "5c1f0e1a-7b7e-4c61-9a43-6a2f3d8e9b10"); }
std::string BuildSettings::AdAppId() { return Get("ad_app_id", "zarvento-local-ads"); }
std::string BuildSettings::AdBannerId() { return Get("ad_banner_id", "0b6f8a52-0c0f-4d7e-9a1b-3f5c2e7d9a01"); }
std::string BuildSettings::AdInterstitialId() {
  return Get("ad_interstitial_id", "4e2d9c1b-6a7f-4b3e-8d5c-1a9f0e2b7c02");
}
std::string BuildSettings::AdRewardedId() { return Get("ad_rewarded_id", "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c03"); }
std::string BuildSettings::AdAppOpenId() { return Get("ad_app_open_id", "local-app-open/0000000001"); }

Status BuildSettings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Error{"cannot read the settings file " + path};
  // With exceptions off, bad JSON gives a discarded value, which fails the object check below.
  // Both errors therefore return before any setting is changed.
  nlohmann::json config = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (!config.is_object()) return Error{"the settings file " + path + " is not a JSON object"};
  for (auto& [key, value] : config.items()) {
    // Values that are not strings are skipped without an error, so a number must be quoted to
    // count.
    if (value.is_string()) Set(key, value.get<std::string>());
  }
  return Unit{};
}

void BuildSettings::LoadEnvironment() {
  for (const auto& [key, variable] : Names()) {
    const char* value = std::getenv(variable.c_str());
    // An empty variable is treated as unset and does not override the file.
    if (value && *value) Set(key, value);
  }
}

// Restores the configured flag too, not just the values.
void BuildSettings::Reset() {
  _serverAddress = kDefaultServer;
  _serverConfigured = false;
  _serverKey = kDefaultServerKey;
  _values.clear();
}
