#pragma once
// What Database needs of a database engine (SQLite, PostgreSQL): plain SQL, prepared statements
// kept for reuse, the row count of the last change and whether a transaction is open. Values are
// always bound, never spliced into the SQL text. An engine is used behind Database's lock only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Server {

// One prepared statement of an engine, bound and stepped by Statement.
class EngineStatement {
 public:
  virtual ~EngineStatement() = default;
  virtual void BindInt(int index, std::int64_t value) = 0;
  virtual void BindText(int index, std::string_view value) = 0;
  virtual void BindBlob(int index, std::string_view bytes) = 0;
  virtual void BindNull(int index) = 0;
  virtual bool Step() = 0;
  virtual std::int64_t Int(int column) const = 0;
  virtual std::string Text(int column) const = 0;
  virtual bool IsNull(int column) const = 0;
  // Back to unbound and unexecuted, ready for the next use.
  virtual void Reset() = 0;
};

class DatabaseEngine {
 public:
  enum class Kind { Sqlite, Postgres };
  virtual ~DatabaseEngine() = default;
  virtual Kind GetKind() const = 0;
  virtual void Exec(std::string_view sql) = 0;
  // A new prepared statement; Database keeps it for the next query with the same text.
  virtual std::unique_ptr<EngineStatement> Prepare(std::string_view sql) = 0;
  virtual std::int64_t Changes() const = 0;
  virtual bool InTransaction() const = 0;
  // The statement that opens a transaction which takes the write lock at once.
  virtual const char* BeginSql() const = 0;
};

}  // namespace Server
