/*
 * Builds the whole server state by passing three constructors down to one. The two public ones
 * differ in who owns the database, and the private one wires every store and service to it.
 */
#include "ServerCore.h"

#include "core/Scheduler.h"

namespace Server {

ServerCore::ServerCore(ServerConfig configIn, Scheduler& scheduler, const std::string& databasePath,
                       std::string baseUrlIn, std::function<std::uint64_t()> random, MatchStrands* strands,
                       std::size_t databaseLanes)
    : ServerCore(std::move(configIn), scheduler, std::make_unique<Database>(databasePath, databaseLanes), nullptr,
                 std::move(baseUrlIn), std::move(random), strands) {}

ServerCore::ServerCore(ServerConfig configIn, Scheduler& scheduler, Database& database, std::string baseUrlIn,
                       std::function<std::uint64_t()> random)
    : ServerCore(std::move(configIn), scheduler, nullptr, &database, std::move(baseUrlIn), std::move(random), nullptr) {}

// Callers pass either an owned database or a shared one, never both. Members are built in the
// order the class declares them, not in the order of this list, so db can bind to _ownDatabase and
// status to hub. SocialService gets a reference to a core whose pushes and router do not exist
// yet.
ServerCore::ServerCore(ServerConfig configIn, Scheduler& scheduler, std::unique_ptr<Database> owned,
                       Database* shared, std::string baseUrlIn, std::function<std::uint64_t()> random,
                       MatchStrands* strands)
    : _ownDatabase(std::move(owned)),
      config(std::move(configIn)),
      baseUrl(std::move(baseUrlIn)),
      db(shared ? *shared : *_ownDatabase),
      bank(db),
      matchStore(db),
      accounts(db, bank),
      tokens(db),
      friends(db),
      notifications(db),
      channels(db),
      socialAccounts(db),
      status(hub),
      matches(MatchServices{config, scheduler, bank, accounts, hub, std::move(random), baseUrl, &matchStore, strands},
              friends),
      social(*this),
      pushes(config, accounts, friends, scheduler),
      router(*this) {}

}  // namespace Server
