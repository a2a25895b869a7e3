#pragma once
// What the server's fuzz targets share: one in-memory database made once, on which each input
// runs inside a transaction rolled back after it (on a core, clock and sockets of its own), so
// no input sees what an earlier one did.
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "FakeScheduler.h"
#include "ServerCore.h"
#include "storage/Database.h"

namespace FuzzServer {

inline constexpr const char* kServerKey = "fuzzkey";

inline std::unique_ptr<Server::ServerCore> MakeCore(Server::Database& database, FakeScheduler& clock,
                                                    std::uint64_t& seed) {
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.botWait = 2;
  config.serverKey = kServerKey;
  return std::make_unique<Server::ServerCore>(config, clock, database, "http://fuzz", [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed;
  });
}

// The database every input starts from: the schema, the tables the core's parts make when built,
// two players' accounts, a session token of the first and a social network token, all made once
// outside the inputs' transactions (tables made and rolled back each time would change the
// schema and expire every prepared statement).
struct Fixture {
  Server::Database database{":memory:"};
  std::string players[2];
  std::string sessionToken;
  std::string socialToken;

  Fixture() {
    FakeScheduler clock;
    std::uint64_t seed = 1;
    auto core = MakeCore(database, clock, seed);
    for (int i = 0; i < 2; ++i)
      players[i] =
          core->accounts.LoginDevice("fuzz-device-" + std::to_string(i), true, "", core->config.startingChips)
              ->account.userId;
    const std::int64_t now = std::time(nullptr);
    // Long-lived, so a long run never sees them expire.
    sessionToken = core->tokens.Issue(players[0], now, 365 * 24 * 3600).token;
    socialToken = core->socialAccounts.SignIn("Fuzz Oyuncu", "fuzz@example.com", now, 365 * 24 * 3600).second;
  }

  // Runs `input` on a fresh core inside a transaction, then undoes whatever it wrote. A write that
  // ended the outer transaction early leaves nothing to roll back: the rollback throws, and the
  // input is reported.
  template <typename Run>
  void Isolated(Run&& run) {
    database.Exec("BEGIN");
    {
      FakeScheduler clock;
      std::uint64_t seed = 1;
      auto core = MakeCore(database, clock, seed);
      run(*core, clock);
      // The core goes before its clock: its timers are cancelled on a clock that still exists.
      core.reset();
    }
    database.Exec("ROLLBACK");
  }
};

}  // namespace FuzzServer
