#include "ServerCore.h"

#include "core/Scheduler.h"

namespace Server {

ServerCore::ServerCore(ServerConfig configIn, Scheduler& scheduler, const std::string& databasePath,
                       std::string baseUrlIn, std::function<std::uint64_t()> random, MatchStrands* strands,
                       std::size_t databaseLanes)
    : config(std::move(configIn)),
      baseUrl(std::move(baseUrlIn)),
      db(databasePath, databaseLanes),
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
