#pragma once
// One SQLite connection (WAL) shared by the server's threads behind one lock, with prepared
// statements whose values are always bound, never spliced into the SQL text.
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Server {

class DatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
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
  sqlite3* _db;
  sqlite3_stmt* _statement = nullptr;
};

class Database {
 public:
  // A file path, or ":memory:" for tests.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  void Exec(std::string_view sql);
  Statement Prepare(std::string_view sql);
  std::int64_t Changes() const;
  // Every store method holds this while it works; stores call each other, hence recursive.
  std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(_mutex); }

  // BEGIN IMMEDIATE at construction (a savepoint inside another transaction); rolled back
  // unless Commit() ran.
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
  sqlite3* _db = nullptr;
  std::recursive_mutex _mutex;
};

}  // namespace Server
