#pragma once
// Deployment settings: the game server's address and key, the game's web site, the cloud
// storage, the social network's picture address, the push app id and the ad unit ids.
// Read in order, each overriding the last: defaults (the embedded local server), the config file
// (JSON: DIR/settings.json or --config), environment variables, command-line flags. The site,
// picture and storage addresses follow the server address unless set on their own.
#include <map>
#include <string>

#include "platform/loop/Result.h"

class BuildSettings {
 public:
  static constexpr const char* kDefaultServer = "http://127.0.0.1:7350";
  static constexpr const char* kDefaultServerKey = "defaultkey";

  // "http://HOST:PORT" or "https://HOST:PORT", no trailing slash.
  static std::string ServerAddress();
  static void SetServerAddress(std::string address);
  // True once a server address came from a file, the environment or a flag (else the app
  // starts its embedded server and points the address at it).
  static bool IsServerConfigured() { return _serverConfigured; }
  // A secret: send it, never log it.
  static const std::string& ServerKey() { return _serverKey; }
  static void SetServerKey(std::string key) { _serverKey = std::move(key); }

  // The game's web site, ending in "/": {server}/site/
  static std::string WebSiteBase();
  // The social network's picture base, ending in "/": {server}/pictures/
  static std::string SocialPictureBase();
  // The cloud storage root, ending in "/": {server}/storage/, and its bucket.
  static std::string StorageBase();
  static std::string StorageBucket();
  // The social-network stand-in and the store stand-in, ending in "/".
  static std::string SocialBase();
  static std::string StoreBase();
  static std::string PushAppId();
  static std::string AdAppId();
  static std::string AdBannerId();
  static std::string AdInterstitialId();
  static std::string AdRewardedId();
  static std::string AdAppOpenId();

  // Reads a JSON object of settings (keys as in Names()); unknown keys are ignored. An error for a
  // file that is not there or not a JSON object; nothing is changed then.
  static Status LoadFile(const std::string& path);
  // Reads ZARVENTO_SERVER, ZARVENTO_SERVER_KEY and the other variables of Names().
  static void LoadEnvironment();
  // Sets one setting by its config-file key; false for an unknown key.
  static bool Set(const std::string& key, const std::string& value);
  // Config-file key → environment variable, for every setting.
  static const std::map<std::string, std::string>& Names();

  // Tests: back to the defaults.
  static void Reset();

 private:
  static std::string Derived(const std::string& key, const char* path);
  static std::string Get(const std::string& key, const char* fallback);

  static inline std::string _serverAddress = kDefaultServer;
  static inline bool _serverConfigured = false;
  static inline std::string _serverKey = kDefaultServerKey;
  static inline std::map<std::string, std::string> _values;
};
