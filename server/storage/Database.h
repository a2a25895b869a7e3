#pragma once
// The server's database: SQLite (a file, the default) or PostgreSQL (a postgresql:// URI). It
// holds one or more lanes, each a connection with its own lock and statement cache: a thread
// that named its lane (UseLane) works on that one, every other thread on lane 0. So the match
// strands and their money lanes each have a PostgreSQL connection of their own and do not queue
// behind one lock. A SQLite database has one lane: SQLite lets one writer in at a time anyway.
// Statements are prepared once per SQL text and kept; their values are always bound, never
// spliced into the SQL text. The SQL the stores write runs unchanged on both engines
// (placeholders "?" or "?N").
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/DatabaseEngine.h"

namespace Server {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database;

// A prepared statement in use; it goes back to its database's cache, reset, when destroyed.
class Statement {
 public:
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&& other) noexcept;

  Statement& Bind(int index, std::int64_t value);
  Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
  Statement& Bind(int index, bool value) { return Bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
  Statement& Bind(int index, std::string_view value);
  Statement& Bind(int index, const std::string& value) { return Bind(index, std::string_view(value)); }
  Statement& Bind(int index, const char* value) { return Bind(index, std::string_view(value)); }
  Statement& BindNull(int index);
  Statement& BindBlob(int index, std::string_view bytes);
  // Advances to the next row; false when there is none.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  std::int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  friend class Database;
  Statement(EngineStatement* statement, bool* busy, std::unique_ptr<EngineStatement> uncached);

  EngineStatement* _statement;
  bool* _busy;                                  // the cache entry's flag, or null for an uncached one
  std::unique_ptr<EngineStatement> _uncached;   // a second use of a statement already in use
};

class Database {
 public:
  // A postgresql:// (or postgres://) URI, else a SQLite file path, or ":memory:" for tests.
  // Brings the schema up to date (see Schema).
  explicit Database(const std::string& location, std::size_t lanes = 1);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(std::string_view sql);
  Statement Prepare(std::string_view sql);
  std::int64_t Changes();
  DatabaseEngine::Kind Kind() const { return _lanes.front()->engine->GetKind(); }
  std::size_t LaneCount() const { return _lanes.size(); }
  // The lane of the calling thread from now on (one past the last: lane 0).
  static void UseLane(std::size_t lane);
  // From now on the calling thread's lane commits without waiting for PostgreSQL to flush its
  // log to the disk: its commits survive a crash of this server, but a crash of the database's
  // machine may take back its last moments of commits (each whole or not at all). For a lane
  // whose work a restart can do without, never one that moves chips. SQLite (WAL, synchronous
  // NORMAL) commits that way already.
  void SkipFlushOnThisLane();
  // How many statements the engine has prepared: once per distinct SQL text, plus one for each
  // use of a text while an earlier statement of it is still in use.
  std::int64_t PreparedCount() const;
  // Every store method holds this (the calling thread's lane) while it works; stores call each
  // other, hence recursive.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(Current().mutex); }

  // Opens a transaction that takes the write lock at once (a savepoint inside another
  // transaction); rolled back unless Commit() ran.
  class Transaction {
   public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();

   private:
    Database& _db;
    std::unique_lock<std::recursive_mutex> _lock;
    bool _done = false;
    bool _nested = false;
  };

 private:
  struct Cached {
    std::unique_ptr<EngineStatement> statement;
    bool busy = false;
  };
  struct Lane {
    std::recursive_mutex mutex;
    std::unique_ptr<DatabaseEngine> engine;
    // Declared after the engine: statements go before their connection.
    std::unordered_map<std::string, Cached> cache;
    std::int64_t prepared = 0;
  };
  Lane& Current();
  static std::unique_ptr<DatabaseEngine> Open(const std::string& location);

  std::vector<std::unique_ptr<Lane>> _lanes;
};

}  // namespace Server
