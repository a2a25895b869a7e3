// The server's socket dispatch from any bytes: a whole server core and two signed-in players;
// each input line is one frame from one of them (its first byte picks who), and a line "~N"
// moves the clock N seconds so that bots, turn timers and forfeits run. Everything the server
// sends back must be valid JSON (the recording socket parses each frame).
//
// One in-memory database serves every input, made once: each input runs inside a transaction
// that is rolled back after it, on a core, clock and sockets of its own, so no input sees what an
// earlier one did.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FakeScheduler.h"
#include "RecordingPeer.h"
#include "ServerCore.h"
#include "storage/Database.h"

namespace {

std::unique_ptr<Server::ServerCore> MakeCore(Server::Database& database, FakeScheduler& clock, std::uint64_t& seed) {
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.botWait = 2;
  return std::make_unique<Server::ServerCore>(config, clock, database, "http://fuzz", [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed;
  });
}

// The database every input starts from: the schema, the tables the core's parts make when built,
// and the two players' accounts, all made once outside the inputs' transactions (tables made and
// rolled back each time would change the schema and expire every prepared statement).
struct Fixture {
  Server::Database database{":memory:"};
  std::string players[2];

  Fixture() {
    FakeScheduler clock;
    std::uint64_t seed = 1;
    auto core = MakeCore(database, clock, seed);
    for (int i = 0; i < 2; ++i)
      players[i] =
          core->accounts.LoginDevice("fuzz-device-" + std::to_string(i), true, "", core->config.startingChips)
              ->account.userId;
  }
};

void Play(Fixture& fixture, std::string_view input) {
  FakeScheduler clock;
  std::uint64_t seed = 1;
  auto core = MakeCore(fixture.database, clock, seed);
  std::shared_ptr<RecordingPeer> peers[2];
  for (int i = 0; i < 2; ++i) {
    peers[i] = std::make_shared<RecordingPeer>(fixture.players[i], "session-" + std::to_string(i));
    core->router.Connected(peers[i]);
  }
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    std::string_view line = input.substr(0, end);
    input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    if (line.empty()) continue;
    if (line.front() == '~') {
      int seconds = 0;
      for (char c : line.substr(1, 3))
        if (c >= '0' && c <= '9') seconds = seconds * 10 + (c - '0');
      clock.Advance(seconds);
      continue;
    }
    const int who = static_cast<unsigned char>(line.front()) & 1;
    core->router.Handle(*peers[who], line.substr(1));
  }
  core->router.Disconnected(*peers[0]);
  clock.Advance(120);
  core->router.Disconnected(*peers[1]);
  clock.Advance(120);
  // The core goes before its clock: its timers are cancelled on a clock that still exists.
  core.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  fixture.database.Exec("BEGIN");
  Play(fixture, std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever the input did is undone, so the next one starts from the same database. A write that
  // ended the outer transaction early leaves nothing to roll back: the rollback throws, and the
  // input is reported.
  fixture.database.Exec("ROLLBACK");
  return 0;
}
