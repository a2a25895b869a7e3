#include "storage/Database.h"

namespace Server {

Statement::Statement(sqlite3* db, std::string_view sql) : _db(db) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK)
    throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(_statement); }

Statement::Statement(Statement&& other) noexcept : _db(other._db), _statement(other._statement) {
  other._statement = nullptr;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(_statement, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
  sqlite3_bind_text(_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob64(_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindNull(int index) {
  sqlite3_bind_null(_statement, index);
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(_statement);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(_db));
}

void Statement::Run() {
  while (Step()) {
  }
}

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(_statement, column); }

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(_statement, column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)));
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

Database::Database(const std::string& path) {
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

Database::~Database() { sqlite3_close(_db); }

void Database::Exec(std::string_view sql) {
  char* error = nullptr;
  if (sqlite3_exec(_db, std::string(sql).c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError("exec failed: " + message);
  }
}

Statement Database::Prepare(std::string_view sql) { return Statement(_db, sql); }

std::int64_t Database::Changes() const { return sqlite3_changes(_db); }

Database::Transaction::Transaction(Database& db) : _db(db), _lock(db.Lock()) {
  _nested = sqlite3_get_autocommit(_db._db) == 0;
  _db.Exec(_nested ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Database::Transaction::~Transaction() {
  if (_done) return;
  try {
    _db.Exec(_nested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
  } catch (const DatabaseError&) {
    // Nothing more can be done about a failed rollback; SQLite rolls back on close.
  }
}

void Database::Transaction::Commit() {
  _db.Exec(_nested ? "RELEASE nested" : "COMMIT");
  _done = true;
}

}  // namespace Server
