// A SQLite file database under many writers on their lanes, far past the size at which its
// write-ahead log is folded back into the file: nothing a commit wrote may be lost or torn by the
// checkpoints, through a close and a reopen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TestDatabase.h"
#include "core/TempDir.h"
#include "storage/Database.h"

TEST(SqliteFile, ManyWritersPastTheCheckpointsLoseNothingThroughAReopen) {
  if (TestDatabase::OnPostgres()) GTEST_SKIP() << "a SQLite file's own";
  TempDir dir;
  const std::string path = (dir.path() / "load.db").string();
  constexpr int kThreads = 3;
  constexpr int kPerThread = 800;  // about 4 KiB a row: several times SQLite's 1000-page checkpoint size
  {
    Server::Database db(path);
    {
      auto lock = db.Lock();
      db.Exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, writer INTEGER NOT NULL, body BLOB NOT NULL)");
      db.Exec("CREATE TABLE totals (writer INTEGER PRIMARY KEY, n INTEGER NOT NULL)");
      for (int w = 0; w < kThreads; ++w) db.Prepare("INSERT INTO totals VALUES (?, 0)").Bind(1, w).Run();
    }
    std::vector<std::thread> writers;
    for (int w = 0; w < kThreads; ++w) {
      writers.emplace_back([&db, w] {
        const std::string body(4000, static_cast<char>('a' + w));
        for (int i = 0; i < kPerThread; ++i) {
          // A row and its count in one transaction, as a chip and its ledger row move together.
          Server::Database::Transaction tx(db);
          db.Prepare("INSERT INTO rows (writer, body) VALUES (?, ?)").Bind(1, w).BindBlob(2, body).Run();
          db.Prepare("UPDATE totals SET n = n + 1 WHERE writer = ?").Bind(1, w).Run();
          tx.Commit();
        }
      });
    }
    for (auto& t : writers) t.join();
  }
  // Closed: the log was folded into the file, which holds everything on its own.
  EXPECT_FALSE(std::filesystem::exists(path + "-wal") && std::filesystem::file_size(path + "-wal") > 0);

  Server::Database again(path);
  auto lock = again.Lock();
  auto check = again.Prepare("PRAGMA integrity_check");
  ASSERT_TRUE(check.Step());
  EXPECT_EQ(check.Text(0), "ok");
  for (int w = 0; w < kThreads; ++w) {
    SCOPED_TRACE(w);
    auto rows = again.Prepare("SELECT COUNT(*), MIN(LENGTH(body)) FROM rows WHERE writer = ?");
    rows.Bind(1, w);
    ASSERT_TRUE(rows.Step());
    EXPECT_EQ(rows.Int(0), kPerThread);
    EXPECT_EQ(rows.Int(1), 4000);
    auto total = again.Prepare("SELECT n FROM totals WHERE writer = ?");
    total.Bind(1, w);
    ASSERT_TRUE(total.Step());
    EXPECT_EQ(total.Int(0), kPerThread);
  }
}

TEST(SqliteFile, TheLogStaysBoundedUnderAWriterThatNeverPauses) {
  if (TestDatabase::OnPostgres()) GTEST_SKIP() << "a SQLite file's own";
  // Match states saved one after another with no gap: the checkpoints beside the commits must
  // still fold the log back and let it start over, or it grows by a page for every commit (a
  // checkpointer that only ever ran beside the writer left it at 124 MB here).
  TempDir dir;
  const std::string path = (dir.path() / "busy.db").string();
  constexpr int kCommits = 30000;  // unfolded, at least 30,000 pages of log: over 120 MB
  std::uintmax_t largest = 0;
  {
    Server::Database db(path);
    auto lock = db.Lock();
    db.Exec("CREATE TABLE states (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
    std::string body(2000, 's');
    for (int i = 0; i < kCommits; ++i) {
      body.replace(0, 8, std::to_string(10000000 + i));  // an unchanged row would write no page
      db.Prepare("INSERT INTO states VALUES (?, ?) ON CONFLICT (id) DO UPDATE SET body = excluded.body")
          .Bind(1, i % 100)
          .Bind(2, body)
          .Run();
      if (i % 1000 == 999) largest = std::max(largest, std::filesystem::file_size(path + "-wal"));
    }
  }
  EXPECT_LT(largest, std::uintmax_t{32} << 20) << "the log reached " << (largest >> 20) << " MB";
}
