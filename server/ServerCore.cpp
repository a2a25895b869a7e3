#include "ServerCore.h"

#include "core/Scheduler.h"

namespace Server {

ServerCore::ServerCore(ServerConfig configIn, Scheduler& scheduler, const std::string& databasePath,
                       std::string baseUrlIn, std::function<std::uint64_t()> random)
    : config(std::move(configIn)),
      baseUrl(std::move(baseUrlIn)),
      db(databasePath),
      bank(db),
      matchStore(db),
      accounts(db, bank),
      tokens(db),
      friends(db),
      notifications(db),
      channels(db),
      socialAccounts(db),
      status(hub),
      matches(MatchServices{config, scheduler, bank, accounts, hub, std::move(random), baseUrl, &matchStore}, friends),
      social(*this),
      pushes(config, accounts, friends, scheduler),
      router(*this) {}

}  // namespace Server
