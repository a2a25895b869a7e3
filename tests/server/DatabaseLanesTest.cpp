// A database of several lanes (a connection each) used by several threads at once, as the match
// strands and their money lanes use it: every chip movement is one transaction, the once-only
// rule holds across connections, and every balance equals its ledger afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "TestDatabase.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"

namespace {

std::string LanedLocation(const std::string& name) {
  if (TestDatabase::OnPostgres()) return TestDatabase::Fresh();
  const auto path = std::filesystem::temp_directory_path() /
                    ("zarvento-lanes-" + std::to_string(::getpid()) + "-" + name + ".db");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
  return path.string();
}

}  // namespace

TEST(DatabaseLanes, ThreadsOnLanesOfTheirOwnMoveEveryChipOnce) {
  const std::string location = LanedLocation("moves");
  Server::Database db(location, 3);
  // PostgreSQL: a connection per lane; SQLite: one connection that every thread shares.
  ASSERT_EQ(db.LaneCount(), TestDatabase::OnPostgres() ? 3u : 1u);
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  const std::string a = accounts.LoginDevice("lanes-device-a", true, "", 1000)->account.userId;
  const std::string b = accounts.LoginDevice("lanes-device-b", true, "", 1000)->account.userId;

  constexpr int kCredits = 150;
  constexpr int kMatches = 60;
  std::atomic<int> paidToA{0};
  // Two lanes credit the same refs to one player (each must pay once) and refs of their own to
  // the other, while lane 0 stakes and settles matches between the two.
  auto crediting = [&](std::size_t lane) {
    Server::Database::UseLane(lane);
    for (int i = 0; i < kCredits; ++i) {
      try {
        if (bank.Credit(a, 1, "gift", "shared-" + std::to_string(i))) ++paidToA;
      } catch (const Server::DatabaseError&) {
        // The other lane's insert of the same ref won; the database refused the second one.
      }
      bank.Credit(b, 1, "gift", "lane" + std::to_string(lane) + "-" + std::to_string(i));
    }
  };
  std::thread one(crediting, 1), two(crediting, 2);
  int settled = 0;
  for (int i = 0; i < kMatches; ++i) {
    const std::string match = "lanes-match-" + std::to_string(i);
    if (!bank.TakeStakes(match, {a, b}, 10)) continue;
    bank.Settle(match, {a, b}, i % 2 ? a : b, 20);
    ++settled;
  }
  one.join();
  two.join();
  Server::Database::UseLane(0);

  EXPECT_EQ(settled, kMatches);
  EXPECT_EQ(paidToA.load(), kCredits) << "each shared ref paid exactly once";
  EXPECT_EQ(bank.Balance(a), 1000 + kCredits);
  EXPECT_EQ(bank.Balance(b), 1000 + 2 * kCredits);
  EXPECT_EQ(bank.LedgerSum(a), bank.Balance(a));
  EXPECT_EQ(bank.LedgerSum(b), bank.Balance(b));
  EXPECT_EQ(bank.ReadRecord(a).total, kMatches);
  EXPECT_EQ(bank.ReadRecord(a).wins, kMatches / 2);
}

TEST(DatabaseLanes, AnInMemoryDatabaseKeepsOneLaneForEveryThread) {
  if (TestDatabase::OnPostgres()) GTEST_SKIP() << "in-memory is SQLite's";
  // A connection of its own would be an empty database of its own.
  Server::Database db(":memory:", 4);
  EXPECT_EQ(db.LaneCount(), 1u);
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  const std::string a = accounts.LoginDevice("memory-device", true, "", 100)->account.userId;
  // A thread that names another lane still sees the one database.
  std::thread other([&] {
    Server::Database::UseLane(3);
    EXPECT_TRUE(bank.Credit(a, 5, "gift", "from-lane-3"));
  });
  other.join();
  EXPECT_EQ(bank.Balance(a), 105);
}
