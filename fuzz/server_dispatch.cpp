// The server's socket dispatch from any bytes: a whole server core and two signed-in players;
// each input line is one frame from one of them (its first byte picks who), and a line "~N"
// moves the clock N seconds so that bots, turn timers and forfeits run. In a frame "@U0@" and
// "@U1@" stand for the players' user ids, "@MATCH@" and "@CHANNEL@" for the last match id and
// channel id the server sent either player, so inputs reach running matches and open channels.
// Everything the server sends back must be valid JSON (the recording socket parses each frame).
// Each input runs on the database of ServerFixture.h, rolled back after it.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "RecordingPeer.h"
#include "ServerFixture.h"

namespace {

// The last value of `key` in what the server sent the players, also inside the JSON texts that
// answers carry (where its quotes are escaped); empty when there is none.
std::string LastValue(const std::shared_ptr<RecordingPeer> (&peers)[2], std::string_view key) {
  std::string found;
  for (const auto& peer : peers)
    for (const auto& frame : peer->frames) {
      const std::string text = frame.dump();
      for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        std::size_t i = at + key.size();
        auto skip = [&](std::string_view chars) {
          while (i < text.size() && chars.find(text[i]) != std::string_view::npos) ++i;
        };
        skip("\\\"");
        if (i >= text.size() || text[i] != ':') continue;
        ++i;
        skip(" \\\"");
        const std::size_t start = i;
        while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || std::string_view("._:-").find(text[i]) != std::string_view::npos)) ++i;
        if (i > start) found = text.substr(start, i - start);
      }
    }
  return found;
}

std::string Substitute(std::string line, std::string_view mark, const std::string& value) {
  for (std::size_t at = line.find(mark); at != std::string::npos; at = line.find(mark, at + value.size()))
    line.replace(at, mark.size(), value);
  return line;
}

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
    std::string frame(line.substr(1));
    if (frame.find('@') != std::string::npos) {
      frame = Substitute(Substitute(std::move(frame), "@U0@", fixture.players[0]), "@U1@", fixture.players[1]);
      if (frame.find("@MATCH@") != std::string::npos) frame = Substitute(std::move(frame), "@MATCH@", LastValue(peers, "match_id"));
      if (frame.find("@CHANNEL@") != std::string::npos)
        frame = Substitute(std::move(frame), "@CHANNEL@", LastValue(peers, "channel_id"));
    }
    core.router.Handle(*peers[who], frame);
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
