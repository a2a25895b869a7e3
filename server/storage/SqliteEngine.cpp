#include "storage/SqliteEngine.h"

#include "storage/Database.h"

namespace Server {

namespace {

class SqliteStatement : public EngineStatement {
 public:
  SqliteStatement(sqlite3* db, std::string_view sql) : _db(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &_statement,
                           nullptr) != SQLITE_OK)
      throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db));
  }
  ~SqliteStatement() override { sqlite3_finalize(_statement); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  void BindInt(int index, std::int64_t value) override { sqlite3_bind_int64(_statement, index, value); }
  void BindText(int index, std::string_view value) override {
    sqlite3_bind_text(_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  }
  void BindBlob(int index, std::string_view bytes) override {
    sqlite3_bind_blob64(_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  }
  void BindNull(int index) override { sqlite3_bind_null(_statement, index); }
  bool Step() override {
    const int rc = sqlite3_step(_statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(_db));
  }
  std::int64_t Int(int column) const override { return sqlite3_column_int64(_statement, column); }
  std::string Text(int column) const override {
    const auto* text = sqlite3_column_text(_statement, column);
    if (!text) return {};
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
  }
  bool IsNull(int column) const override { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }
  void Reset() override {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }

 private:
  sqlite3* _db;
  sqlite3_stmt* _statement = nullptr;
};

}  // namespace

SqliteEngine::SqliteEngine(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
    sqlite3_close(_db);
    throw DatabaseError("cannot open " + path + ": " + message);
  }
  sqlite3_busy_timeout(_db, 5000);
  Exec("PRAGMA journal_mode=WAL");
  // WAL with NORMAL survives a crash of the process with every committed transaction intact.
  Exec("PRAGMA synchronous=NORMAL");
  Exec("PRAGMA foreign_keys=ON");
}

SqliteEngine::~SqliteEngine() { sqlite3_close_v2(_db); }

void SqliteEngine::Exec(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("exec failed: " + message);
  }
}

std::unique_ptr<EngineStatement> SqliteEngine::Prepare(std::string_view sql) {
  return std::make_unique<SqliteStatement>(_db, sql);
}

std::int64_t SqliteEngine::Changes() const { return sqlite3_changes(_db); }

bool SqliteEngine::InTransaction() const { return sqlite3_get_autocommit(_db) == 0; }

}  // namespace Server
