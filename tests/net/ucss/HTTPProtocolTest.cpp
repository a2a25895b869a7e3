/*
 * Exercises HTTPProtocol through its public calls: a request gets an id and a table entry, then
 * ends in a result, an error or a timeout. Answers come from a real local server in real time,
 * while timeouts follow the loop's own clock. Tests therefore first wait for a request to arrive
 * and then advance the clock with RunFor. The fixture collects callbacks and debug lines in
 * vectors, and its /held route keeps requests open until ReleaseHeld. The last tests cover the
 * digest and clock helpers and where the UCSS object sits in the scene.
 */
#include <gtest/gtest.h>

#include "net/ucss/Common.h"
#include "net/ucss/HTTPProtocol.h"
#include "net/ucss/UCSS.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/ProcessState.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"

using namespace Ucss;

namespace {

class HTTPProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Captures the debug lines, since some outcomes can be seen nowhere else, such as a late
    // finish or a swept transaction.
    UCSS::SetDebugLog([this](const std::string& line) { log.push_back(line); });
    server.Serve("/site/bad.txt", {200, "kötü\nçirkin\n"});
    server.Serve("/missing", {404, "no"});
    server.Handle("/held", [this](const TestHttpRequest&, TestServer::Reply reply) {
      // Taken on the server's thread. It covers the flag and the list together, so a request
      // either joins the list before the release or sees the flag after it, and none stays
      // unanswered.
      std::lock_guard lock(heldMutex);
      if (releasing) {
        reply({200, "late"});
        return;
      }
      held.push_back(std::move(reply));
    });
  }
  void TearDown() override {
    ReleaseHeld();
    ProcessState::Reset();
    // The log function writes into this fixture, so it must be taken out before the fixture is
    // destroyed.
    UCSS::SetDebugLog(nullptr);
  }

  // Answers the held requests and switches the route to answering at once. The switch is permanent
  // for the test, so call this only when nothing needs to be held any more.
  void ReleaseHeld() {
    std::lock_guard lock(heldMutex);
    releasing = true;
    for (auto& reply : held) reply({200, "late"});
    held.clear();
  }
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  HTTPProtocol& http() { return UCSS::Instance().HTTP(); }

  // Callbacks record what reached them.
  std::string AskFor(const std::string& path, std::int32_t timeOut, bool withTimeoutCallback = true) {
    // Stays empty when the test wants no timeout callback, which makes the protocol fall back to
    // the error callback.
    EventHandlerServiceTimeOut onTimeOut;
    if (withTimeoutCallback) onTimeOut = [this](const std::string& id) { timedOut.push_back(id); };
    return http().GetString(
        server.Url() + path, [this](const std::string& text, const std::string& id) { texts.push_back(text + "@" + id); },
        [this](const std::string& error, const std::string& id) { errors.push_back(error + "@" + id); }, onTimeOut,
        timeOut);
  }

  // Returns null once the transaction has been removed. The pointer leads into the live table, so
  // look it up again after running frames instead of keeping it.
  const Transaction* Find(const std::string& id) {
    auto& table = http().Transactions();
    auto it = table.find(id);
    return it == table.end() ? nullptr : &it->second;
  }

  ProcessState state;
  std::mutex heldMutex;
  std::vector<TestServer::Reply> held;
  bool releasing = false;  // once the test ends, a late request is answered at once, never held
  std::vector<std::string> log, texts, errors, timedOut;
  // Last, so it goes first: its thread stops before anything its handlers touch is destroyed.
  TestServer server;
};

TEST_F(HTTPProtocolTest, AnAnswerReachesTheResultCallbackAndTheTransactionIsRemoved) {
  std::string ok = AskFor("/site/bad.txt", 10);
  std::string missing = AskFor("/missing", 10);
  EXPECT_EQ(ok.rfind(Common::Md5Sum(server.Url() + "/site/bad.txt"), 0), 0u);  // the id starts with the address's digest
  ASSERT_NE(Find(ok), nullptr);
  // No frame has run yet: the request is under way as soon as GetString returns.
  EXPECT_EQ(Find(ok)->status, transactionStatus::sending);
  ASSERT_TRUE(WaitFor([&] { return texts.size() == 1 && errors.size() == 1; }));
  EXPECT_EQ(texts[0], "kötü\nçirkin\n@" + ok);
  EXPECT_EQ(errors[0], "HTTP 404@" + missing);
  // A success and an HTTP error both remove their entry, unlike a timeout, which keeps it.
  EXPECT_TRUE(http().Transactions().empty());
  EXPECT_TRUE(timedOut.empty());
}

TEST_F(HTTPProtocolTest, TimeoutZeroMeansTenSecondsAndMinusOneNever) {
  std::string byDefault = AskFor("/held", 0);
  std::string never = AskFor("/held", -1);
  ASSERT_EQ(Find(byDefault)->timeOut, 10);
  // Whole-second start times: the timeout comes once the second count is more than 10 past the start.
  MainLoop::Instance().RunFor(10.0);
  EXPECT_TRUE(timedOut.empty());
  // Starts are cut to whole seconds. A request made at second 100.7 counts from 100 and expires
  // when the count reaches 111, 10.3 seconds later. The delay is thus over 10 and at most 11
  // seconds, and 11.6 in total leaves room for the check itself.
  MainLoop::Instance().RunFor(1.6);
  EXPECT_EQ(timedOut, (std::vector<std::string>{byDefault}));
  EXPECT_EQ(Find(byDefault)->status, transactionStatus::timeOut);  // kept until removed or swept

  // Steps of a quarter second cover the 280 seconds in 1120 frames. The expired request must not
  // be reported again, and the one with -1 must still be sending.
  MainLoop::Instance().RunFor(280, 0.25f);
  EXPECT_EQ(timedOut.size(), 1u);
  EXPECT_EQ(Find(never)->status, transactionStatus::sending);
}

TEST_F(HTTPProtocolTest, ATimedOutRequestIsRestartedUntilItsTriesAreUsed) {
  auto request = std::make_shared<HTTPRequest>();
  request->url = server.Url() + "/held";
  request->transactionId = UCSS::GenerateTransactionId(Common::Md5Sum(request->url));
  request->timeOut = 2;
  // The total number of sends, not the number of retries after the first one.
  request->tries = 3;
  request->onTimeOut = [this](const std::string& id) { timedOut.push_back(id); };
  http().GetString(request);
  std::string id = request->transactionId;

  for (int attempt = 1; attempt <= 3; ++attempt) {
    // The restarted request travels over a real socket, so it must arrive before the clock moves
    // on and the next timeout is provoked.
    ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/held") == attempt; })) << attempt;
    // The count goes up when an attempt is restarted: 0 during the first, 1 during the second, 2
    // during the third.
    EXPECT_EQ(Find(id)->tries, attempt - 1);
    EXPECT_TRUE(timedOut.empty());
    // A timeout of 2 expires after at most 3 seconds because of the whole-second count. 3.6
    // seconds therefore covers one expiry but not two.
    MainLoop::Instance().RunFor(3.6);
  }
  EXPECT_EQ(timedOut, (std::vector<std::string>{id}));
  EXPECT_EQ(Find(id)->status, transactionStatus::timeOut);
  // Long enough for several more timeouts of 2 seconds, so a fourth send would show in the count.
  MainLoop::Instance().RunFor(10);
  EXPECT_EQ(server.RequestCount("/held"), 3);
}

TEST_F(HTTPProtocolTest, WithoutATimeoutCallbackTheErrorCallbackHearsTimeout) {
  std::string id = AskFor("/held", 1, false);
  MainLoop::Instance().RunFor(2.6);
  EXPECT_EQ(errors, (std::vector<std::string>{"timeout@" + id}));
}

TEST_F(HTTPProtocolTest, ALateFinishCallsNoResultCallbackAndLogsTheWarning) {
  std::string id = AskFor("/held", 1);
  // Makes sure the request is in flight at the server when it expires. The release then produces a
  // finish that really comes after the timeout.
  ASSERT_TRUE(WaitFor([&] { return server.RequestCount("/held") == 1; }));
  MainLoop::Instance().RunFor(2.6);
  ASSERT_EQ(timedOut.size(), 1u);
  ReleaseHeld();
  std::string warning = "[HTTPProtocol] [GetRoutine] transaction [" + id + "] finished, but is no longer valid.";
  ASSERT_TRUE(WaitFor([&] { return Logged(warning); }));
  EXPECT_TRUE(texts.empty());
  EXPECT_TRUE(errors.empty());
  // The late answer must not turn the entry into a completed one.
  EXPECT_EQ(Find(id)->status, transactionStatus::timeOut);
}

TEST_F(HTTPProtocolTest, TheSweepForgetsFinishedTransactionsAfterFiveMinutes) {
  std::string old = AskFor("/held", 1);
  std::string open = AskFor("/held", -1);
  MainLoop::Instance().RunFor(2.6);
  ASSERT_EQ(Find(old)->status, transactionStatus::timeOut);
  // About 292.6 seconds have now passed, just short of the 300 at which the entry may go. The 12
  // seconds further down bring it to 304.6, past the limit.
  MainLoop::Instance().RunFor(290, 0.25f);
  EXPECT_NE(Find(old), nullptr);
  MainLoop::Instance().RunFor(12, 0.25f);
  EXPECT_EQ(Find(old), nullptr);
  EXPECT_TRUE(Logged("[BaseProtocol] old transaction [" + old + "] is removed"));
  EXPECT_NE(Find(open), nullptr);  // still in flight: never swept
}

// Works on the table directly, without sending anything. Failures come back as error values with
// fixed messages and leave the table usable.
TEST_F(HTTPProtocolTest, BookkeepingFailuresCarryTheLayersMessages) {
  auto& p = http();
  auto request = std::make_shared<HTTPRequest>();
  ASSERT_TRUE(p.AddTransaction("t1", "u", request, 5).ok());
  auto duplicate = p.AddTransaction("t1", "u", request, 5);
  ASSERT_FALSE(duplicate.ok());
  EXPECT_EQ(duplicate.error().message, "Transaction [t1] already exists in _transactions");

  const std::string missing = "Transaction [nope] is not found in _transactions";
  EXPECT_EQ(p.GetTransaction("nope").error().message, missing);
  EXPECT_EQ(p.SetTransactionStatus("nope", transactionStatus::error).error().message, missing);
  EXPECT_EQ(p.SetTransactionStartTime("nope", 1).error().message, missing);
  EXPECT_EQ(p.UpdateTransactionTry("nope").error().message, missing);
  EXPECT_EQ(p.SetTransactionWWW("nope", nullptr).error().message, missing);
  // Removing an unknown id does nothing; the size below shows that t1 is untouched.
  p.RemoveTransaction("nope");
  EXPECT_EQ(p.Transactions().size(), 1u);

  ASSERT_TRUE(p.UpdateTransactionTry("t1").ok());
  EXPECT_EQ(p.GetTransaction("t1").value().tries, 1);
  struct Case {
    transactionStatus status;
    bool valid;
  };
  // A transaction is valid while it can still deliver a result: added, sending or waiting to be
  // sent again. Once it has timed out, completed or failed, an answer for it is ignored.
  for (auto [status, valid] : {Case{transactionStatus::added, true}, Case{transactionStatus::sending, true},
                               Case{transactionStatus::needResend, true}, Case{transactionStatus::timeOut, false},
                               Case{transactionStatus::completed, false}, Case{transactionStatus::error, false}}) {
    p.SetTransactionStatus("t1", status);
    EXPECT_EQ(p.IsTransactionValid("t1"), valid) << static_cast<int>(status);
  }
  EXPECT_FALSE(p.IsTransactionValid("nope"));
}

// The first request has neither a timeout nor an error callback. Its expiry can only be logged,
// and that must not keep the other request's timeout from being delivered.
TEST_F(HTTPProtocolTest, ATimeoutWithNoCallbackIsReportedAndTheOthersStillTimeOut) {
  auto silent = std::make_shared<HTTPRequest>();
  silent->url = server.Url() + "/held";
  silent->transactionId = "a-silent";
  silent->timeOut = 1;
  http().GetString(silent);
  std::string heard = AskFor("/held", 1);
  MainLoop::Instance().RunFor(2.6);
  EXPECT_TRUE(Logged("Transaction [a-silent] time out, but no callbacks for it"));
  EXPECT_EQ(timedOut, (std::vector<std::string>{heard}));
}

// The body is text, so there is no clip to hand over, yet the transaction must still be removed.
// The texture requests use one address twice: the ids have to differ although both come from the
// same digest.
TEST_F(HTTPProtocolTest, AudioRequestsCompleteWithoutACallbackAndTextureIdsDiffer) {
  bool heard = false;
  std::string id = http().GetAudioClip(server.Url() + "/site/bad.txt", [&](const AudioClip&, const std::string&) { heard = true; },
                                       nullptr, nullptr, 10);
  ASSERT_TRUE(WaitFor([&] { return Find(id) == nullptr; }));
  EXPECT_FALSE(heard);

  std::string a = http().GetTexture(server.Url() + "/missing", nullptr, nullptr, nullptr, 10);
  std::string b = http().GetTexture(server.Url() + "/missing", nullptr, nullptr, nullptr, 10);
  EXPECT_NE(a, b);
}

TEST(UcssCommon, Md5SumAndSecondsSince2012) {
  EXPECT_EQ(Common::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Common::Md5Sum("Pişti"), "91ed91493dc41c8a5f53485316a673ff");
  // 2024-01-01 is 378691200 seconds after 2012-01-01; the clock is past it.
  EXPECT_GT(Common::GetSeconds(), 378691200);
  std::int32_t before = Common::GetSeconds();
  // A quarter second is exact in binary, so 20 steps add up to 5 without rounding. The fraction of
  // the current second stays the same, and the whole-second difference is exactly 5.
  MainLoop::Instance().RunFor(5.0, 0.25f);
  EXPECT_EQ(Common::GetSeconds() - before, 5);
}

}  // namespace

namespace {
TEST(UcssAccessPoint, LivesOnASceneObjectUnderControllersWhenThereIsOne) {
  ProcessState state;
  UCSS& alone = UCSS::Instance();
  EXPECT_EQ(alone.gameObject()->path(), "UCSS");
  EXPECT_EQ(&alone, &UCSS::Instance());
  EXPECT_EQ(&alone.HTTP(), &UCSS::Instance().HTTP());
  EXPECT_EQ(alone.HTTP().TimeOut, 10);
  EXPECT_FLOAT_EQ(alone.HTTP().TimeOutCheck, 0.5f);

  ProcessState::Reset();
  // Must exist before the next Instance() call, which settles the parent. The reset above is what
  // lets the object be placed anew.
  GameObject::Create("Controllers");
  EXPECT_EQ(UCSS::Instance().gameObject()->path(), "Controllers/UCSS");
}
}  // namespace
