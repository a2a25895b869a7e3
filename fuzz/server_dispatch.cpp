// The server's socket dispatch from any bytes: a whole server core and two signed-in players;
// each input line is one frame from one of them (its first byte picks who), and a line "~N"
// moves the clock N seconds so that bots, turn timers and forfeits run. Everything the server
// sends back must be valid JSON (the recording socket parses each frame).
// Each input runs on the database of ServerFixture.h, rolled back after it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "RecordingPeer.h"
#include "ServerFixture.h"

namespace {

void Play(const FuzzServer::Fixture& fixture, Server::ServerCore& core, FakeScheduler& clock, std::string_view input) {
  std::shared_ptr<RecordingPeer> peers[2];
  for (int i = 0; i < 2; ++i) {
    peers[i] = std::make_shared<RecordingPeer>(fixture.players[i], "session-" + std::to_string(i));
    core.router.Connected(peers[i]);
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
    core.router.Handle(*peers[who], line.substr(1));
  }
  core.router.Disconnected(*peers[0]);
  clock.Advance(120);
  core.router.Disconnected(*peers[1]);
  clock.Advance(120);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzServer::Fixture fixture;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fixture.Isolated([&](Server::ServerCore& core, FakeScheduler& clock) { Play(fixture, core, clock, input); });
  return 0;
}
