#pragma once
// Everything the server can be told: rooms, money, timings, remote settings, files. Read from a
// JSON file whose keys are all optional; the defaults suit a local game. docs/server.md lists them.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Server {

struct Room {
  std::string name;           // no "-": the client splits the catalogue text at every "-"
  std::int64_t minEntrance = 0;  // also the stake of a search or a friend table
  std::int64_t maxEntrance = 0;
  std::string CatalogueText() const;
};

struct ServerConfig {
  std::string listenHost = "127.0.0.1";
  int listenPort = 7350;
  std::string dataDir;
  std::string database;            // a postgresql:// URI or a SQLite file; empty: zarvento.db in dataDir
  std::string serverKey = "defaultkey";
  std::string cluster;             // redis://HOST:PORT of the cluster's bus; empty: a server on its own
  std::string nodeName;            // this node's name in the cluster; empty: made up at start
  int threads = 0;                 // 0: one per core the process may run on
  std::string publicUrl;           // base address of this server as the client reaches it; empty: http://HOST:PORT
  std::string siteDir;             // files served under /site/ before the built-in ones; empty: built-in only

  double botWait = 6;              // seconds a search waits for a human before a bot match
  double botDelay = 1;             // seconds a bot "thinks" before each throw
  double turnTime = 12;            // seconds before a card is thrown for an idle player
  double forfeitTime = 60;         // seconds a player may stay disconnected from a running match
  double startGrace = 5;           // extra seconds for the first throw of a searched match (the client's opponent-found show)
  double roundGrace = 3;           // extra seconds for the first throw after a new round (the client's banner)
  bool botOpens = false;           // tests only: the bot always throws first in the first round of a bot match
  double socketIdleTimeout = 60;   // a socket that sends nothing for this long is closed
  int tokenTtlSeconds = 7 * 24 * 3600;

  std::int64_t startingChips = 5000;
  std::vector<Room> rooms;
  std::vector<int> targetScores{21, 51, 101, 121, 151};
  int tooGoodFactor = 20;          // sent as "table_mult"
  int minClientVersion = 0;        // "vers" below this gets "is_force"
  std::string prizeMultipliers = "1-2-3-5-10";
  // The prize wheel's stakes (the client offers the same list) and the daily bonus: the amounts
  // it is drawn from (the wheel's decoys are 200, 250, ..., 750) and the seconds between two.
  std::vector<std::int64_t> wheelFees{100, 500, 1000, 5000, 10000, 50000};
  std::vector<std::int64_t> dailyBonusAmounts{200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750};
  std::int64_t dailyBonusInterval = 24 * 3600;
  std::int64_t firstDailyBonusDelay = 24 * 3600;  // from a player's first login; 0: at the first login
  nlohmann::json remoteSettings = nlohmann::json::object();  // merged over the built-in "rc" values
  std::vector<std::string> botNames;
  std::vector<std::string> badWords;
  std::int64_t maxUploadBytes = 4 * 1024 * 1024;
  // Test aid (--test-fail-rpc): every call of these RPC ids is answered with an error.
  std::vector<std::string> testFailRpcs;
  // The accounts (user ids) that may send "send_admin_message".
  std::vector<std::string> adminUserIds;
  bool IsAdmin(const std::string& userId) const;
  // Seconds a player waits between two reminder pushes ("send_pn_to_friends").
  double reminderPushInterval = 3600;
  // Test aid (--test-drop-answer): the first call of each of these RPC ids is served, and then
  // its answer is lost: the socket closes instead of answering.
  std::vector<std::string> testDropAnswers;
  // Test aid (--test-void-purchases): the store stand-in voids every purchase it sells, so that
  // its verification fails.
  bool testVoidPurchases = false;
  // Limits against one host taking the server's resources (0: no limit).
  int accountsPerAddressPerHour = 20;   // new accounts one peer address may create in any hour
  int maxConnectionsPerAddress = 64;    // open connections of one peer address
  int maxUnauthenticatedConnections = 512;  // open connections, all addresses, not yet a signed-in socket
  // Requests (frames) one socket may send: a steady rate per second and a burst above it; all the
  // sockets of one account together may send twice that. 0: no limit.
  double requestRate = 30;
  double requestBurst = 120;

  static ServerConfig Defaults();
  // Reads a config file over the defaults; throws std::runtime_error naming the bad key.
  static ServerConfig Load(const std::string& path);
  // The same from an already parsed object (tests).
  static ServerConfig FromJson(const nlohmann::json& object);
  // Throws std::runtime_error naming the first bad setting (FromJson runs it; so does the start,
  // after the flags are applied).
  void Validate() const;
  // The built-in remote settings with remoteSettings merged over them.
  nlohmann::json RemoteSettings() const;
  std::string BaseUrl(int boundPort) const;
};

}  // namespace Server
