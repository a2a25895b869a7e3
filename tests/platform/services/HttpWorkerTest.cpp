/*
 * Checks how HttpWorker treats answers around its size cap, using a local peer that can announce
 * one length and send another. Perform is called directly and its result read at once, so no main
 * loop takes part. One test goes past the cap in several framings, the other lands exactly on it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/services/HttpWorker.h"
#include "support/OversizedAnswerPeer.h"

namespace {

TEST(HttpWorkerTest, AnAnswerPastTheCapFailsAndIsNotReadOn) {
  using Framing = OversizedAnswerPeer::Framing;
  struct Case {
    const char* name;
    Framing framing;
    std::uint64_t announced;
    std::uint64_t sent;
  };
  const Case cases[] = {
      {"9 MiB with its length", Framing::Length, 9ull << 20, 9ull << 20},
      {"1 GB announced, 256 MiB sent", Framing::Length, 1ull << 30, 256ull << 20},
      {"chunks without end", Framing::Chunked, 0, 256ull << 20},
      {"no length, up to the end", Framing::UntilClose, 0, 256ull << 20},
  };
  // A refused answer leaves an empty body, not the part read so far.
  for (const auto& c : cases) {
    OversizedAnswerPeer peer(c.framing, c.announced, c.sent);
    HttpCall call;
    call.url = peer.BaseUrl() + "/store/products";
    HttpResult result = HttpWorker::Perform(call);
    EXPECT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error, "the answer is larger than 4 MiB") << c.name;
    EXPECT_TRUE(result.body.empty()) << c.name;
    EXPECT_TRUE(peer.GotRequest()) << c.name;
    std::uint64_t taken = peer.BodyBytesTaken();
    // Bytes resting in socket buffers count as taken although the client never read them, hence
    // the slack. A case that sends no more than cap plus slack could be swallowed whole by those
    // buffers, so the bound is skipped there.
    if (c.sent > HttpWorker::kMaxAnswerBytes + OversizedAnswerPeer::kSocketSlack) {
      EXPECT_LE(taken, HttpWorker::kMaxAnswerBytes + OversizedAnswerPeer::kSocketSlack) << c.name;
    }
    std::printf("[ %s ] the peer got rid of %llu body bytes\n", c.name, static_cast<unsigned long long>(taken));
  }
}

// The limit is inclusive: exactly kMaxAnswerBytes still succeeds.
TEST(HttpWorkerTest, AnAnswerAtTheCapIsReadWhole) {
  OversizedAnswerPeer peer(OversizedAnswerPeer::Framing::Length, HttpWorker::kMaxAnswerBytes,
                           HttpWorker::kMaxAnswerBytes);
  HttpCall call;
  call.url = peer.BaseUrl() + "/store/products";
  HttpResult result = HttpWorker::Perform(call);
  EXPECT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.body.size(), HttpWorker::kMaxAnswerBytes);
}

}  // namespace
