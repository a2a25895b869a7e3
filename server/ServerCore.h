#pragma once
// Every piece of the server's state and logic, wired once: the database and its stores, the
// connected players, the matches and the message router. The real server builds it on Asio's
// game strand (the lobby) with a pool of match strands; tests build it on ":memory:" with a fake
// clock and fake sockets, every match on the one thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ServerConfig.h"
#include "match/MatchManager.h"
#include "net/PeerHub.h"
#include "rpc/MessageRouter.h"
#include "social/PushService.h"
#include "social/SocialService.h"
#include "social/StatusTracker.h"
#include "storage/AccountStore.h"
#include "storage/ChannelStore.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"
#include "storage/FriendStore.h"
#include "storage/MatchStore.h"
#include "storage/NotificationStore.h"
#include "storage/SocialAccountStore.h"
#include "storage/TokenStore.h"

namespace Server {

class Scheduler;
class MatchStrands;

class ServerCore {
 public:
  ServerCore(ServerConfig config, Scheduler& scheduler, const std::string& databasePath, std::string baseUrl,
             std::function<std::uint64_t()> random, MatchStrands* strands = nullptr,
             std::size_t databaseLanes = 1);
  // On a database the caller keeps and outlives the core (its schema already up to date): the
  // fuzz targets build one database and undo each input's writes with a transaction.
  ServerCore(ServerConfig config, Scheduler& scheduler, Database& database, std::string baseUrl,
             std::function<std::uint64_t()> random);

 private:
  ServerCore(ServerConfig config, Scheduler& scheduler, std::unique_ptr<Database> owned, Database* shared,
             std::string baseUrl, std::function<std::uint64_t()> random, MatchStrands* strands);
  std::unique_ptr<Database> _ownDatabase;  // before `db`, which refers to it

 public:
  const ServerConfig config;
  const std::string baseUrl;
  Database& db;
  ChipBank bank;
  MatchStore matchStore;
  AccountStore accounts;
  TokenStore tokens;
  FriendStore friends;
  NotificationStore notifications;
  ChannelStore channels;
  SocialAccountStore socialAccounts;
  PeerHub hub;
  StatusTracker status;
  MatchManager matches;
  SocialService social;
  PushService pushes;
  MessageRouter router;
};

}  // namespace Server
