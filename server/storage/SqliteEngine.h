#pragma once
// The embedded engine: one SQLite connection (WAL, synchronous NORMAL, foreign keys on).
#include <sqlite3.h>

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
  sqlite3* _db = nullptr;
};

}  // namespace Server
