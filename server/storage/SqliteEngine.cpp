#include "storage/SqliteEngine.h"

#include "storage/Database.h"

#include <iostream>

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
  if (path != ":memory:" && !path.empty()) {
    // SQLite would checkpoint inside the commit that fills the WAL past 1000 pages, while this
    // connection (and the lock every thread shares for it) waits for the file's fsync: that held
    // up every match's throws for tens of milliseconds. The checkpointer does it beside.
    Exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(_db, &SqliteEngine::OnCommit, this);
    _checkpointer = std::thread([this, path] { Checkpoints(path); });
  }
}

SqliteEngine::~SqliteEngine() {
  if (_checkpointer.joinable()) {
    {
      std::lock_guard lock(_checkpointMutex);
      _stopping = true;
    }
    _checkpointWanted.notify_all();
    _checkpointer.join();
  }
  sqlite3_close_v2(_db);  // the last connection to close checkpoints what is left
}

namespace {
constexpr int kCheckpointPages = 1000;  // SQLite's own automatic threshold
// The log starts over only at a commit that finds it wholly copied into the file, which the
// checkpointer, copying beside a writer that never pauses, never leaves it: by the end of its
// copy more has been committed. So a commit that finds no more than this left after the
// checkpointer's copy takes the rest itself (a few pages and the syncs), and the next commit
// starts the log over.
constexpr int kRemainderPages = 256;
// Past this, whatever the checkpointer has done, the commit checkpoints as SQLite would.
constexpr int kFoldInCommitPages = 4 * kCheckpointPages;
}  // namespace

int SqliteEngine::OnCommit(void* self, sqlite3* db, const char* name, int walPages) {
  auto* engine = static_cast<SqliteEngine*>(self);
  // Commits come one at a time (the connection's mutex): a log smaller than at the last one has
  // started over, and what the checkpointer copied of the old one tells nothing of the new.
  if (walPages < engine->_lastWalPages) ++engine->_logGeneration;
  engine->_lastWalPages = walPages;
  if (walPages < kCheckpointPages) return SQLITE_OK;
  const std::uint64_t pass = engine->_lastPass.load();
  const bool passOfThisLog = pass >> 32 == engine->_logGeneration.load();
  const int copied = static_cast<int>(pass & 0xffffffffu);
  if (walPages >= kFoldInCommitPages || (passOfThisLog && copied > 0 && walPages - copied <= kRemainderPages)) {
    // Busy while the checkpointer's pass runs: the next commit tries again.
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
  }
  {
    std::lock_guard lock(engine->_checkpointMutex);
    engine->_checkpointDue = true;
  }
  engine->_checkpointWanted.notify_one();
  return SQLITE_OK;
}

void SqliteEngine::Checkpoints(std::string path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    std::cerr << "the checkpoint connection to " << path << " failed: " << (db ? sqlite3_errmsg(db) : "out of memory")
              << "; checkpoints run in the commits" << std::endl;
    sqlite3_close(db);
    // Without the second connection the commits checkpoint as SQLite does by default (this
    // replaces the commit hook; the connection's own mutex guards the call).
    sqlite3_wal_autocheckpoint(_db, kCheckpointPages);
    return;
  }
  sqlite3_busy_timeout(db, 5000);
  // A connection that has read nothing yet has not opened the log, and its checkpoints do nothing.
  if (sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    std::cerr << "the checkpoint connection to " << path << " cannot read it: " << sqlite3_errmsg(db) << std::endl;
  std::unique_lock lock(_checkpointMutex);
  while (true) {
    _checkpointWanted.wait(lock, [this] { return _checkpointDue || _stopping; });
    if (_stopping) break;
    _checkpointDue = false;
    lock.unlock();
    // PASSIVE: copies what no reader still needs and never waits for a writer, so the commits go
    // on meanwhile; what it leaves is taken at the next pass, or by a commit.
    const std::uint64_t generation = _logGeneration.load();
    int copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) std::cerr << "checkpoint failed: " << sqlite3_errmsg(db) << std::endl;
    _lastPass = generation << 32 | static_cast<std::uint32_t>(rc == SQLITE_OK && copied > 0 ? copied : 0);
    lock.lock();
  }
  lock.unlock();
  sqlite3_close(db);
}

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
