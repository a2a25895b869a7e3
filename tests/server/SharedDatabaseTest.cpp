// A server core built on a database its caller keeps (as the fuzz targets build one per input):
// the database outlives the core, a second core changes no schema, and what a core wrote inside
// the caller's transaction goes with its rollback.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "FakeScheduler.h"
#include "RecordingPeer.h"
#include "ServerCore.h"
#include "storage/Database.h"

namespace {

std::int64_t Number(Server::Database& db, const std::string& sql) {
  auto statement = db.Prepare(sql);
  return statement.Step() ? statement.Int(0) : -1;
}

std::unique_ptr<Server::ServerCore> CoreOn(Server::Database& db, FakeScheduler& clock) {
  return std::make_unique<Server::ServerCore>(Server::ServerConfig::Defaults(), clock, db, "http://test",
                                              [] { return std::uint64_t{7}; });
}

}  // namespace

TEST(SharedDatabase, CoresComeAndGoOnOneDatabaseAndARolledBackCoreLeavesNothing) {
  Server::Database db(":memory:");
  FakeScheduler clock;
  std::string kept;
  {
    auto core = CoreOn(db, clock);
    kept = core->accounts.LoginDevice("device-kept-0001", true, "", core->config.startingChips)->account.userId;
  }
  // The first core is gone; its database is not, nor what it wrote.
  EXPECT_EQ(Number(db, "SELECT COUNT(*) FROM accounts"), 1);
  const std::int64_t schema = Number(db, "PRAGMA schema_version");

  db.Exec("BEGIN");
  {
    auto core = CoreOn(db, clock);
    auto login = core->accounts.LoginDevice("device-undone-01", true, "", core->config.startingChips);
    auto peer = std::make_shared<RecordingPeer>(login->account.userId, "session-1");
    core->router.Connected(peer);
    core->router.Handle(*peer, R"({"cid":"1","rpc":{"id":"get_login_data","payload":"{\"vers\":124}"}})");
    ASSERT_FALSE(peer->frames.empty());
    EXPECT_EQ(peer->frames.back()["cid"], "1");
    core->router.Disconnected(*peer);
    // A second core makes no table: the tables its parts need exist since the first.
    EXPECT_EQ(Number(db, "PRAGMA schema_version"), schema);
  }
  db.Exec("ROLLBACK");

  EXPECT_EQ(Number(db, "SELECT COUNT(*) FROM accounts"), 1);
  auto others = db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id <> ?");
  others.Bind(1, kept);
  ASSERT_TRUE(others.Step());
  EXPECT_EQ(others.Int(0), 0);
  auto core = CoreOn(db, clock);
  EXPECT_EQ(core->bank.Balance(kept), core->config.startingChips);
  EXPECT_EQ(core->bank.LedgerSum(kept), core->bank.Balance(kept));
}
