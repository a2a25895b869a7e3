// The database layer on whichever engine the tests run against (SQLite, or PostgreSQL when
// ZARVENTO_TEST_POSTGRES is set): the rules the database itself enforces, the statement cache,
// transactions, migrations and bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "TestDatabase.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"
#include "storage/PostgresEngine.h"
#include "storage/Schema.h"

namespace {

// Runs the storage classes against a fresh database, partly through ChipBank and AccountStore and
// partly with raw SQL that goes round them. Books puts the bank and the accounts on one Database:
// db is declared first because both are built from it, so it is constructed before them and
// destroyed after them. The lane, reopening and engine tests open a Database of their own, as they
// need several lanes, a second opening or nothing more. Broken rules are expected to surface as
// DatabaseError, and kept data is read back by query.
struct Books {
  Server::Database db{TestDatabase::Fresh()};
  Server::ChipBank bank{db};
  Server::AccountStore accounts{db, bank};
  // The chips argument becomes the opening balance, which the tests count on: a player made with
  // 700 reads back as 700 from Balance.
  std::string NewPlayer(const std::string& device, std::int64_t chips) {
    return accounts.LoginDevice(device, true, "", chips)->account.userId;
  }
  // Adds a bare ledger row and leaves accounts.chips alone, so afterwards the player's ledger sum
  // and balance no longer agree. Use it only in tests that do not compare the two.
  void Ledger(const std::string& userId, std::int64_t amount, const std::string& reason, const std::string& ref) {
    db.Prepare("INSERT INTO ledger (user_id, amount, balance, reason, ref, time) VALUES (?, ?, 0, ?, ?, 0)")
        .Bind(1, userId)
        .Bind(2, amount)
        .Bind(3, reason)
        .Bind(4, ref)
        .Run();
  }
  // For queries that always yield a row, such as COUNT(*), because the result of Step is not
  // looked at. Columns count from 0, while Bind counts from 1.
  std::int64_t Count(const std::string& sql) {
    auto s = db.Prepare(sql);
    s.Step();
    return s.Int(0);
  }
};

}  // namespace

TEST(Storage, TheDatabaseRefusesASecondStakePrizeOrRefundAndANegativeBalance) {
  Books books;
  const auto a = books.NewPlayer("device-a", 1000);
  const auto b = books.NewPlayer("device-b", 1000);
  // The refusals of a second stake and of a second match_money row below depend on this call
  // having written the first ones under m1.
  ASSERT_TRUE(books.bank.TakeStakes("m1", {a, b}, 100));
  // Written past ChipBank, straight into the tables: the engine itself must say no.
  EXPECT_THROW(books.Ledger(a, -100, "stake", "m1"), Server::DatabaseError) << "a second stake of a player";
  books.Ledger(a, 200, "prize", "m1");
  // The refused prize is b's first: a prize is unique per match, whoever gets it, while a stake is
  // unique per player and match, since a and b both staked in m1.
  EXPECT_THROW(books.Ledger(b, 200, "prize", "m1"), Server::DatabaseError) << "a second prize of one match";
  books.Ledger(b, 100, "refund", "m2");
  EXPECT_THROW(books.Ledger(b, 100, "refund", "m2"), Server::DatabaseError) << "a second refund";
  EXPECT_THROW(books.db.Prepare("INSERT INTO match_money (match_id, stake, state, start_time) VALUES ('m1', 1, 'running', 0)")
                   .Run(),
               Server::DatabaseError)
      << "a second stake record of one match";
  EXPECT_THROW(books.db.Prepare("UPDATE accounts SET chips = -1 WHERE user_id = ?").Bind(1, a).Run(),
               Server::DatabaseError);
  // A row without a reference (a purchase, say) may repeat.
  books.db.Prepare("INSERT INTO ledger (user_id, amount, balance, reason, time) VALUES (?, 5, 0, 'shop', 0)").Bind(1, a).Run();
  books.db.Prepare("INSERT INTO ledger (user_id, amount, balance, reason, time) VALUES (?, 5, 0, 'shop', 0)").Bind(1, a).Run();
  EXPECT_EQ(books.Count("SELECT COUNT(*) FROM ledger WHERE reason = 'shop'"), 2);
}

TEST(Storage, EachStatementIsPreparedOnceAndTwoOfOneTextCanStepTogether) {
  Books books;
  const auto a = books.NewPlayer("device-a", 700);
  books.NewPlayer("device-b", 300);
  // Runs the query once before the count is taken, so that its statement is already prepared.
  // Otherwise the first pass of the loop would raise the count.
  books.bank.Balance(a);
  const auto prepared = books.db.PreparedCount();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(books.bank.Balance(a), 700);
  EXPECT_EQ(books.db.PreparedCount(), prepared) << "a query run again reuses its statement";

  const std::string sql = "SELECT chips FROM accounts ORDER BY chips DESC";
  auto outer = books.db.Prepare(sql);
  ASSERT_TRUE(outer.Step());
  {
    // Were the two handles to share one cursor, this handle's first Step would land on 300 instead
    // of 700, and outer would find no row left afterwards.
    auto inner = books.db.Prepare(sql);  // the same text while the first is mid-way
    ASSERT_TRUE(inner.Step());
    EXPECT_EQ(inner.Int(0), 700);
    ASSERT_TRUE(inner.Step());
    EXPECT_EQ(inner.Int(0), 300);
  }
  // The inner handle has read both rows and is gone, yet outer still stands on its own first row
  // and goes on to 300 from there.
  EXPECT_EQ(outer.Int(0), 700);
  ASSERT_TRUE(outer.Step());
  EXPECT_EQ(outer.Int(0), 300);
  EXPECT_FALSE(outer.Step());
}

TEST(Storage, AStatementLeftMidWayIsResetBeforeItsNextUse) {
  Books books;
  books.NewPlayer("device-a", 700);
  books.NewPlayer("device-b", 300);
  const std::string sql = "SELECT chips FROM accounts WHERE chips > ? ORDER BY chips";
  {
    auto s = books.db.Prepare(sql);
    s.Bind(1, 100);
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Int(0), 300);
  }  // back to the cache with a row still unread
  auto s = books.db.Prepare(sql);
  // Both the position and the bound value must be new. With the earlier 100 still bound the first
  // row would be 300; with 500 only 700 qualifies, so the second Step finds nothing.
  s.Bind(1, 500);
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Int(0), 700);
  EXPECT_FALSE(s.Step());
}

TEST(Storage, TransactionsRollBackUnlessCommittedAndNestedOnesAsSavepoints) {
  Books books;
  const auto a = books.NewPlayer("device-a", 0);
  {
    Server::Database::Transaction outer(books.db);
    EXPECT_TRUE(books.bank.Credit(a, 10, "gift", std::string("kept")));
    {
      Server::Database::Transaction inner(books.db);
      books.bank.Credit(a, 1000, "gift", std::string("dropped"));
    }  // not committed: only the inner part goes
    outer.Commit();
  }
  EXPECT_EQ(books.bank.Balance(a), 10);
  {
    // An outermost transaction that ends without Commit. The 5 chips must vanish from the balance
    // and from the ledger alike, so both still read 10.
    Server::Database::Transaction whole(books.db);
    books.bank.Credit(a, 5, "gift", std::string("never"));
  }
  EXPECT_EQ(books.bank.Balance(a), 10);
  EXPECT_EQ(books.bank.LedgerSum(a), 10);
  // A failed chip movement leaves nothing behind, and the connection goes on working.
  EXPECT_THROW(books.bank.Credit(a, -11, "fine"), Server::DatabaseError);
  // The refused fine would have left 10 - 11 = -1. This one lands on exactly 0, the lowest balance
  // allowed.
  EXPECT_TRUE(books.bank.Credit(a, -10, "fine", std::string("f1")));
  EXPECT_EQ(books.bank.Balance(a), 0);
  EXPECT_EQ(books.bank.LedgerSum(a), 0);
}

TEST(Storage, ALaneThatSkipsTheFlushLeavesTheOtherLanesWaitingForIt) {
  if (!TestDatabase::OnPostgres()) GTEST_SKIP() << "SQLite's commits never wait for the disk here";
  Server::Database db(TestDatabase::Fresh(), 3);
  // Each call uses a thread of its own, because UseLane picks the lane for the thread that calls
  // it. A SET made here is still seen by a later SHOW from another thread, as the setting belongs
  // to the lane's connection. Joining before the return makes value complete, and it stays empty
  // when the statement yields no row.
  auto onLane = [&db](std::size_t lane, const std::string& sql) {
    std::string value;
    std::thread([&] {
      Server::Database::UseLane(lane);
      auto lock = db.Lock();
      auto s = db.Prepare(sql);
      if (s.Step()) value = s.Text(0);
    }).join();
    return value;
  };
  // The tests' own PostgreSQL never waits for the disk: every lane starts as a durable one would.
  for (std::size_t lane = 0; lane < 3; ++lane) onLane(lane, "SET synchronous_commit TO on");
  // SkipFlushOnThisLane acts on the lane its thread has chosen, so UseLane has to come first.
  std::thread([&db] {
    Server::Database::UseLane(1);
    db.SkipFlushOnThisLane();
  }).join();
  EXPECT_EQ(onLane(1, "SHOW synchronous_commit"), "off");
  // The lobby's lane and the money lane, whose commits move chips, still wait for the disk.
  EXPECT_EQ(onLane(0, "SHOW synchronous_commit"), "on");
  EXPECT_EQ(onLane(2, "SHOW synchronous_commit"), "on");
}

TEST(Storage, MigrationsRunOnceAndAReopenedDatabaseKeepsItsData) {
  // A file for SQLite (":memory:" cannot be reopened); one schema for PostgreSQL.
  const auto file = std::filesystem::temp_directory_path() / ("zarvento-storage-" + std::to_string(::getpid()) + ".db");
  // Process ids are reused, so a file left by an earlier run could already hold device-a and its
  // chips.
  std::filesystem::remove(file);
  // The location is taken once and opened twice below, so both openings reach the same data.
  const std::string location = TestDatabase::OnPostgres() ? TestDatabase::Fresh() : file.string();
  std::string userId;
  {
    Server::Database db(location);
    Server::ChipBank bank(db);
    Server::AccountStore accounts(db, bank);
    userId = accounts.LoginDevice("device-a", true, "", 1234)->account.userId;
    // Relies on the list of migrations ending with the highest version.
    EXPECT_EQ(Server::Schema::Version(db), Server::Schema::Migrations().back().version);
  }
  {
    Server::Database db(location);
    Server::ChipBank bank(db);
    EXPECT_EQ(bank.Balance(userId), 1234);
    auto s = db.Prepare("SELECT COUNT(*) FROM schema_migrations");
    s.Step();
    // One row is recorded per migration. Had the second opening run them again and recorded them,
    // the count would exceed the size of the list.
    EXPECT_EQ(s.Int(0), static_cast<std::int64_t>(Server::Schema::Migrations().size()));
  }
  // The -wal and -shm files are what SQLite keeps beside a database in write-ahead mode. Removing
  // a path that does not exist is no error, so this also holds on PostgreSQL, where none of them
  // was made.
  std::filesystem::remove(file);
  std::filesystem::remove(file.string() + "-wal");
  std::filesystem::remove(file.string() + "-shm");
}

TEST(Storage, BytesAndTextComeBackAsTheyWentIn) {
  Books books;
  // The length is given because a plain C string would end at the first zero byte and leave
  // nothing: 4 bytes, 8 characters of text and a closing zero make 13.
  const std::string bytes("\x00\x01\xff\xfe picture\x00", 13);
  const std::string text = "Çaylak masası: şğüöıİ";
  books.db.Prepare("INSERT INTO storage_objects (bucket, path, user_id, content, time) VALUES (?, ?, ?, ?, 0)")
      .Bind(1, "b")
      .Bind(2, "p")
      .Bind(3, text)
      .BindBlob(4, bytes)
      .Run();
  auto s = books.db.Prepare("SELECT content, user_id FROM storage_objects WHERE bucket = ? AND path = ?");
  s.Bind(1, "b").Bind(2, "p");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), bytes);
  EXPECT_EQ(s.Text(1), text);
  EXPECT_FALSE(s.IsNull(0));
}

TEST(Storage, PlaceholdersBecomeNumberedOutsideQuotedText) {
  // Each pair is the input and the expected result. A numbered ?1 keeps its number and may repeat,
  // while a bare ? takes the next number after the highest so far, so after ?2 it becomes $3.
  // Question marks in single or double quotes stay, and a doubled '' does not end the quoted text.
  const std::pair<const char*, const char*> cases[] = {
      {"SELECT 1 WHERE a = ? AND b = ?", "SELECT 1 WHERE a = $1 AND b = $2"},
      {"VALUES (?1, ?2, (SELECT c FROM t WHERE u = ?1), ?3)", "VALUES ($1, $2, (SELECT c FROM t WHERE u = $1), $3)"},
      {"SELECT '?', \"a?b\" FROM t WHERE x = ?", "SELECT '?', \"a?b\" FROM t WHERE x = $1"},
      {"WHERE a = ?2 AND b = ?", "WHERE a = $2 AND b = $3"},
      {"SELECT 'it''s ?' WHERE a = ?", "SELECT 'it''s ?' WHERE a = $1"},
  };
  for (const auto& [sqlite, postgres] : cases) EXPECT_EQ(Server::PostgresEngine::Placeholders(sqlite), postgres) << sqlite;
  EXPECT_TRUE(Server::PostgresEngine::IsUri("postgresql://u@h:5432/d"));
  EXPECT_TRUE(Server::PostgresEngine::IsUri("postgres://h/d"));
  EXPECT_FALSE(Server::PostgresEngine::IsUri("/var/lib/zarvento/zarvento.db"));
  EXPECT_FALSE(Server::PostgresEngine::IsUri(":memory:"));
}

TEST(Storage, TheEngineIsTheOneTheTestsAskedFor) {
  // Without this check, a run meant for PostgreSQL could pass while testing SQLite.
  Server::Database db(TestDatabase::Fresh());
  EXPECT_EQ(db.Kind(), TestDatabase::OnPostgres() ? Server::DatabaseEngine::Kind::Postgres
                                                  : Server::DatabaseEngine::Kind::Sqlite);
}
