/*
 * Builds the server's settings by laying a JSON object over built-in defaults, and throws
 * std::runtime_error at the first rule a value breaks. Loading goes from the file's text to parsed
 * JSON, then field by field over the defaults, and ends in one validation of the finished config.
 * The cluster address is not read from the JSON here, so code that sets it or changes another
 * field afterwards must run the validation again for the rules to hold. The remaining methods
 * answer questions from the finished config without changing it.
 */
#include "ServerConfig.h"

#include "cluster/RedisClient.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "RemoteConfig.h"

namespace Server {

using nlohmann::json;

// Room {"Usta", 10000, 100000} gives "Usta-10000-100000". Validate refuses a "-" in the name and a
// minimum below 1, so in a validated config the text holds exactly two dashes and splits cleanly.
std::string Room::CatalogueText() const {
  return name + "-" + std::to_string(minEntrance) + "-" + std::to_string(maxEntrance);
}

// Fields not set here keep the initial values of the class. The rooms stand cheapest first because
// Validate demands that order.
ServerConfig ServerConfig::Defaults() {
  ServerConfig config;
  config.rooms = {{"Çaylak", 100, 1000}, {"Amatör", 1000, 10000}, {"Usta", 10000, 100000}, {"Şampiyon", 100000, 1000000}};
  config.botNames = {"Ahmet", "Ayşe", "Mehmet", "Zeynep", "Mustafa", "Elif", "Emre", "Selin", "Burak", "Deniz",
                     "Cem", "Ece", "Kerem", "Derya", "Murat", "Gül", "Onur", "Sibel", "Tolga", "Yasemin"};
  config.badWords = {"aptal", "salak", "gerizekalı", "mal", "ahmak"};
  return config;
}

namespace {
// A missing key leaves the target untouched, which is how a default survives. The library's type
// error is rethrown with the key's name, so whoever edits the file can find the bad entry.
template <class T>
void Read(const json& object, const char* key, T& target) {
  auto it = object.find(key);
  if (it == object.end()) return;
  try {
    target = it->get<T>();
  } catch (const json::exception&) {
    throw std::runtime_error(std::string("config: bad value for \"") + key + "\"");
  }
}

// The message is put together before the call even when the rule holds, so it must be safe to
// build for good values too.
void Check(bool ok, const std::string& message) {
  if (!ok) throw std::runtime_error("config: " + message);
}
}  // namespace

// An empty id is refused first, so an empty string in the admin list cannot make a user without an
// id an admin.
bool ServerConfig::IsAdmin(const std::string& userId) const {
  return !userId.empty() && std::find(adminUserIds.begin(), adminUserIds.end(), userId) != adminUserIds.end();
}

// Keys not looked up here are ignored. A list in the file replaces the default list whole:
// "target_scores": [50] leaves 50 as the one choice.
ServerConfig ServerConfig::FromJson(const json& object) {
  Check(object.is_object(), "the file must hold a JSON object");
  ServerConfig config = Defaults();
  Read(object, "listen_host", config.listenHost);
  Read(object, "listen_port", config.listenPort);
  Read(object, "server_key", config.serverKey);
  Read(object, "threads", config.threads);
  Read(object, "database", config.database);
  Read(object, "public_url", config.publicUrl);
  Read(object, "site_dir", config.siteDir);
  Read(object, "bot_wait", config.botWait);
  Read(object, "bot_delay", config.botDelay);
  Read(object, "turn_time", config.turnTime);
  Read(object, "forfeit_time", config.forfeitTime);
  Read(object, "start_grace", config.startGrace);
  Read(object, "round_grace", config.roundGrace);
  Read(object, "socket_idle_timeout", config.socketIdleTimeout);
  Read(object, "token_ttl_seconds", config.tokenTtlSeconds);
  Read(object, "starting_chips", config.startingChips);
  Read(object, "target_scores", config.targetScores);
  Read(object, "table_mult", config.tooGoodFactor);
  Read(object, "min_client_version", config.minClientVersion);
  Read(object, "prize_multipliers", config.prizeMultipliers);
  Read(object, "wheel_fees", config.wheelFees);
  Read(object, "daily_bonus_amounts", config.dailyBonusAmounts);
  Read(object, "daily_bonus_interval", config.dailyBonusInterval);
  Read(object, "first_daily_bonus_delay", config.firstDailyBonusDelay);
  Read(object, "bot_names", config.botNames);
  Read(object, "bad_words", config.badWords);
  Read(object, "admin_user_ids", config.adminUserIds);
  Read(object, "reminder_push_interval", config.reminderPushInterval);
  Read(object, "max_upload_bytes", config.maxUploadBytes);
  Read(object, "accounts_per_address_per_hour", config.accountsPerAddressPerHour);
  Read(object, "max_connections_per_address", config.maxConnectionsPerAddress);
  Read(object, "max_unauthenticated_connections", config.maxUnauthenticatedConnections);
  Read(object, "request_rate", config.requestRate);
  Read(object, "request_burst", config.requestBurst);
  if (auto rc = object.find("remote_settings"); rc != object.end()) {
    Check(rc->is_object(), "\"remote_settings\" must be an object");
    config.remoteSettings = *rc;
  }
  // The default rooms are dropped once the array proves usable. Each entry starts from a fresh
  // Room, so a key it lacks takes Room's own initial value, not that of a default room.
  if (auto rooms = object.find("rooms"); rooms != object.end()) {
    Check(rooms->is_array() && !rooms->empty(), "\"rooms\" must be a non-empty array");
    config.rooms.clear();
    for (const auto& room : *rooms) {
      Room r;
      Check(room.is_object(), "each room must be an object {name, min, max}");
      Read(room, "name", r.name);
      Read(room, "min", r.minEntrance);
      Read(room, "max", r.maxEntrance);
      config.rooms.push_back(r);
    }
  }
  // Runs last because some rules compare fields with each other, such as the request rate with its
  // burst.
  config.Validate();
  return config;
}

void ServerConfig::Validate() const {
  const ServerConfig& config = *this;
  if (!config.cluster.empty()) {
    Check(RedisAddress::Parse(config.cluster).has_value(), "--cluster needs redis://HOST:PORT");
    // rfind with position 0 tests the prefix alone, without searching the rest of the string.
    Check(config.database.rfind("postgresql://", 0) == 0 || config.database.rfind("postgres://", 0) == 0,
          "the nodes of a cluster share one PostgreSQL database: --cluster needs --database postgresql://...");
  }
  for (std::size_t i = 0; i < config.rooms.size(); ++i) {
    const Room& r = config.rooms[i];
    Check(!r.name.empty() && r.name.find('-') == std::string::npos, "a room name must be non-empty and hold no \"-\"");
    Check(r.minEntrance > 0 && r.maxEntrance >= r.minEntrance, "room \"" + r.name + "\" needs 0 < min <= max");
    // The first room has no predecessor, and the short circuit keeps the index in range. Only
    // minimums are compared: equal ones pass, and ranges may overlap.
    Check(i == 0 || config.rooms[i - 1].minEntrance <= r.minEntrance, "rooms must be listed cheapest first");
  }
  Check(!config.rooms.empty(), "at least one room is needed");
  Check(!config.targetScores.empty(), "\"target_scores\" must not be empty");
  for (int score : config.targetScores) Check(score > 0 && score <= 10000, "target scores must be 1..10000");
  // Waits and graces may be 0, but the turn, forfeit and idle times must be above it.
  Check(config.botWait >= 0 && config.botDelay >= 0 && config.turnTime > 0 && config.forfeitTime > 0 &&
            config.startGrace >= 0 && config.roundGrace >= 0 && config.socketIdleTimeout > 0,
        "timings must be positive");
  Check(config.reminderPushInterval >= 0, "\"reminder_push_interval\" must not be negative");
  Check(config.startingChips >= 0, "\"starting_chips\" must not be negative");
  Check(config.tokenTtlSeconds > 0, "\"token_ttl_seconds\" must be positive");
  Check(!config.serverKey.empty(), "\"server_key\" must not be empty");
  // Clients send "<key>:" in Basic auth, so a key with a colon could never be matched.
  Check(config.serverKey.find(':') == std::string::npos, "the server key must not contain \":\"");
  Check(!config.wheelFees.empty(), "\"wheel_fees\" must not be empty");
  for (std::int64_t fee : config.wheelFees) Check(fee > 0, "wheel fees must be positive");
  Check(!config.dailyBonusAmounts.empty(), "\"daily_bonus_amounts\" must not be empty");
  for (std::int64_t amount : config.dailyBonusAmounts) Check(amount > 0, "daily bonus amounts must be positive");
  Check(config.dailyBonusInterval > 0, "\"daily_bonus_interval\" must be positive");
  Check(config.firstDailyBonusDelay >= 0, "\"first_daily_bonus_delay\" must not be negative");
  Check(!config.botNames.empty(), "\"bot_names\" must not be empty");
  Check(config.maxUploadBytes > 0, "\"max_upload_bytes\" must be positive");
  Check(config.accountsPerAddressPerHour >= 0 && config.maxConnectionsPerAddress >= 0 &&
            config.maxUnauthenticatedConnections >= 0,
        "connection and account limits must not be negative (0: no limit)");
  // A rate of 0 passes with whatever burst; a rate of 5 with a burst of 0 is refused.
  Check(config.requestRate >= 0 && (config.requestRate == 0 || config.requestBurst >= 1),
        "\"request_rate\" must not be negative, and \"request_burst\" at least 1 when it is limited");
}

// Parsing runs with exceptions off, so malformed text, an empty file included, comes back as a
// discarded value and is reported with the path.
ServerConfig ServerConfig::Load(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("config: cannot read " + path);
  std::stringstream text;
  text << file.rdbuf();
  json object = json::parse(text.str(), nullptr, false);
  if (object.is_discarded()) throw std::runtime_error("config: " + path + " is not valid JSON");
  return FromJson(object);
}

json ServerConfig::RemoteSettings() const {
  // A local game: no ads, no offers, no notices; the switches the client reads all present.
  json rc = Wire::RemoteConfig::LocalDefaults(tooGoodFactor);
  // Configured keys win over the defaults, the one derived from tooGoodFactor included. The merge
  // is one level deep: a nested object replaces its default whole.
  for (const auto& [key, value] : remoteSettings.items()) rc[key] = value;
  return rc;
}

// A configured public URL is returned as it stands and the port is then unused. Otherwise the port
// comes from the caller, not from listenPort.
std::string ServerConfig::BaseUrl(int boundPort) const {
  if (!publicUrl.empty()) return publicUrl;
  return "http://" + listenHost + ":" + std::to_string(boundPort);
}

}  // namespace Server
