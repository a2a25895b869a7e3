// The server's socket dispatch from any bytes: a whole server core on a fresh in-memory database
// and two signed-in players; each input line is one frame from one of them (its first byte picks
// who), and a line "~N" moves the clock N seconds so that bots, turn timers and forfeits run.
// Everything the server sends back must be one valid JSON object.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FakeScheduler.h"
#include "RecordingPeer.h"
#include "ServerCore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  FakeScheduler clock;
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.botWait = 2;
  std::uint64_t seed = 1;
  auto core = std::make_unique<Server::ServerCore>(config, clock, ":memory:", "http://fuzz", [&seed] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return seed;
  });
  std::shared_ptr<RecordingPeer> peers[2];
  for (int i = 0; i < 2; ++i) {
    auto login = core->accounts.LoginDevice("fuzz-device-" + std::to_string(i), true, "", config.startingChips);
    peers[i] = std::make_shared<RecordingPeer>(login->account.userId, "session-" + std::to_string(i));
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
  return 0;
}
