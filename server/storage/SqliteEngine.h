#pragma once
// The embedded engine: one SQLite connection (WAL, synchronous NORMAL, foreign keys on). A file
// database's checkpoints (copying the WAL into the file, and the file's fsync) run on a thread of
// their own with a second connection, so that no statement waits behind them; a commit copies
// only the last few pages that let the log start over.
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "storage/DatabaseEngine.h"

namespace Server {

class SqliteEngine : public DatabaseEngine {
 public:
  // A file path, or ":memory:" for tests.
  explicit SqliteEngine(const std::string& path);
  ~SqliteEngine() override;
  SqliteEngine(const SqliteEngine&) = delete;
  SqliteEngine& operator=(const SqliteEngine&) = delete;

  Kind GetKind() const override { return Kind::Sqlite; }
  void Exec(std::string_view sql) override;
  std::unique_ptr<EngineStatement> Prepare(std::string_view sql) override;
  std::int64_t Changes() const override;
  bool InTransaction() const override;
  const char* BeginSql() const override { return "BEGIN IMMEDIATE"; }

 private:
  static int OnCommit(void* self, sqlite3* db, const char* name, int walPages);
  void Checkpoints(std::string path);

  sqlite3* _db = nullptr;
  std::mutex _checkpointMutex;
  std::condition_variable _checkpointWanted;
  bool _checkpointDue = false;
  bool _stopping = false;
  int _lastWalPages = 0;                  // the log's size at the last commit
  std::atomic<std::uint64_t> _logGeneration{0};  // how many times the log started over
  // The checkpointer's last pass: the generation of the log it saw (high half) and how far into
  // that log it had copied (low half).
  std::atomic<std::uint64_t> _lastPass{0};
  std::thread _checkpointer;
};

}  // namespace Server
