#pragma once
// PostgreSQL through libpq: one connection, statements prepared on the server once and run with
// bound parameters. The SQL the stores write uses SQLite's "?" and "?N" placeholders; they become
// "$N" here, outside quoted text.
#include <libpq-fe.h>

#include "storage/DatabaseEngine.h"

namespace Server {

class PostgresEngine : public DatabaseEngine {
 public:
  // A libpq connection URI, postgresql://USER:PASSWORD@HOST:PORT/DATABASE?options.
  explicit PostgresEngine(const std::string& uri);
  ~PostgresEngine() override;
  PostgresEngine(const PostgresEngine&) = delete;
  PostgresEngine& operator=(const PostgresEngine&) = delete;

  Kind GetKind() const override { return Kind::Postgres; }
  void Exec(std::string_view sql) override;
  std::unique_ptr<EngineStatement> Prepare(std::string_view sql) override;
  std::int64_t Changes() const override { return _changes; }
  bool InTransaction() const override;
  const char* BeginSql() const override { return "BEGIN"; }

  // "?" and "?N" as "$N"; quoted text and identifiers are left alone.
  static std::string Placeholders(std::string_view sql);
  // Whether a --database value names a PostgreSQL database rather than a SQLite file.
  static bool IsUri(std::string_view text);

  PGconn* Connection() const { return _conn; }
  void SetChanges(std::int64_t changes) { _changes = changes; }
  std::string NextStatementName() { return "s" + std::to_string(++_statements); }

 private:
  PGconn* _conn = nullptr;
  std::int64_t _changes = 0;
  int _statements = 0;
};

}  // namespace Server
