/*
 * Drives the shared HttpClient against local test servers and checks what a transfer reports once
 * it is done: text, status, progress and error text. A request returns a transfer handle at once,
 * and the test waits on that handle while the loop turns, then reads its results. Refusals,
 * failures and Dispose end in the same done state as success, so the tests tell them apart by the
 * error they carry. The servers also record what reached them, which shows what the client really
 * sent.
 */
#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"
#include "platform/loop/MainLoop.h"
#include "support/OversizedAnswerPeer.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"

namespace {

class HttpClientTest : public ::testing::Test {
 protected:
  // The loop is one instance for the whole process, so it is reset before a test adds work to it.
  void SetUp() override { MainLoop::Instance().Reset(); }

  // The shared client is polled by the main loop's Update phase.
  static void AwaitDone(const std::shared_ptr<HttpTransfer>& t) {
    // A fatal assertion in a helper leaves only the helper: after a timeout the calling test still
    // runs on to its own checks.
    ASSERT_TRUE(WaitFor([&] { return t->IsDone(); }));
  }

  TestServer server;
};

TEST_F(HttpClientTest, GetPostAndPutCarryTheirBodiesAndHeaders) {
  server.Handle("/echo", [](const TestHttpRequest& r, TestServer::Reply reply) {
    // The answer is method|body|header, so a GET without a body and with X-Test 1 reads "GET||1".
    // The header is looked up by its lower-case name.
    reply({200, r.method + "|" + r.body + "|" + (r.headers.count("x-test") ? r.headers.at("x-test") : "")});
  });
  auto& http = HttpClient::Shared();
  // Three transfers are started before the first wait. Their different bodies and header values
  // would expose an answer handed to the wrong transfer.
  auto get = http.Get(server.Url() + "/echo", {{"X-Test", "1"}});
  auto post = http.Post(server.Url() + "/echo", "hello", {{"X-Test", "2"}});
  auto put = http.Put(server.Url() + "/echo", "report", {{"X-Test", "3"}});
  AwaitDone(get);
  AwaitDone(post);
  AwaitDone(put);
  EXPECT_EQ(get->Text(), "GET||1");
  EXPECT_EQ(post->Text(), "POST|hello|2");
  EXPECT_EQ(put->Text(), "PUT|report|3");
  EXPECT_FALSE(get->HasError());
  EXPECT_EQ(get->StatusCode(), 200);
  EXPECT_EQ(get->DownloadProgress(), 1.0f);
}

TEST_F(HttpClientTest, FailuresCarryTheirErrorText) {
  server.Serve("/missing", {404, "nope"});
  auto& http = HttpClient::Shared();
  auto missing = http.Get(server.Url() + "/missing");
  AwaitDone(missing);
  EXPECT_EQ(missing->ErrorText(), "HTTP 404");
  EXPECT_EQ(missing->StatusCode(), 404);

  int port;
  {
    // This server lives only until the closing brace. Its port number is kept, so the next request
    // goes to a port where it no longer listens.
    TestServer gone;
    port = gone.Port();
  }
  auto refused = http.Get("http://127.0.0.1:" + std::to_string(port) + "/x");
  AwaitDone(refused);
  EXPECT_TRUE(refused->HasError());
}

TEST_F(HttpClientTest, AnAnswerPastTheCapFailsAndIsNotReadOn) {
  using Framing = OversizedAnswerPeer::Framing;
  // A length can be judged from the headers, but chunked and until-close bodies announce no total,
  // so there the cap has to be noticed while reading.
  for (Framing framing : {Framing::Length, Framing::Chunked, Framing::UntilClose}) {
    OversizedAnswerPeer peer(framing, 1ull << 30, 256ull << 20);
    auto transfer = HttpClient::Shared().Get(peer.BaseUrl() + "/picture.png");
    AwaitDone(transfer);
    EXPECT_EQ(transfer->ErrorText(), "the answer is too large");
    // The peer counts on its own side, where socket buffers may have taken bytes the client did
    // not read. The bound therefore allows some slack above the cap.
    EXPECT_LE(peer.BodyBytesTaken(), HttpClient::kMaxBodyBytes + OversizedAnswerPeer::kSocketSlack);
  }
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreFetched) {
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "/relative", ""}) {
    auto t = HttpClient::Shared().Get(url);
    // There is no wait here: the refusal must already be in place when Get returns.
    EXPECT_TRUE(t->IsDone()) << url;
    EXPECT_EQ(t->ErrorText(), "only http and https addresses are fetched") << url;
  }
}

TEST_F(HttpClientTest, AHeaderWithALineBreakIsNotSent) {
  server.Serve("/h", {200, "ok"});
  // Sent as it stands, the CR LF would end the X-Test line and start a second header. The whole
  // header is dropped rather than cut short, and the request still goes out with X-Fine.
  auto t = HttpClient::Shared().Get(server.Url() + "/h", {{"X-Test", "a\r\nX-Injected: yes"}, {"X-Fine", "b"}});
  AwaitDone(t);
  auto requests = server.Requests("/h");
  // Fatal, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.count("x-injected"), 0u);
  EXPECT_EQ(requests[0].headers.count("x-test"), 0u);
  EXPECT_EQ(requests[0].headers["x-fine"], "b");
}

TEST_F(HttpClientTest, DisposeStopsATransferAndItsCallback) {
  // Keeps the reply function so that the test can answer after the transfer is disposed. The mutex
  // guards it between the handler and the test body.
  TestServer::Reply held;
  std::mutex m;
  server.Handle("/slow", [&](const TestHttpRequest&, TestServer::Reply reply) {
    std::lock_guard lock(m);
    held = reply;
  });
  bool called = false;
  auto t = HttpClient::Shared().Get(server.Url() + "/slow");
  t->SetOnDone([&](HttpTransfer&) { called = true; });
  // Dispose has to hit a transfer that is under way, so the test first waits until the server has
  // counted the request.
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/slow") == 1; }));
  t->Dispose();
  EXPECT_TRUE(t->IsDone());
  EXPECT_EQ(t->ErrorText(), "disposed");
  {
    std::lock_guard lock(m);
    held({200, "late"});
  }
  // These frames give the late answer a chance to come through; the callback must stay silent all
  // the same.
  MainLoop::Instance().RunFrames(5);
  EXPECT_FALSE(called);
}

}  // namespace
