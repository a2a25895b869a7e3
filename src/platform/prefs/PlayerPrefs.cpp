/*
 * Keeps string and integer preferences in one SQLite table behind static methods that share a
 * single connection. An accessor takes the mutex, gets the connection from Db(), which opens the
 * default store if none is open, and runs one bound statement that is finalized on return. Db()
 * and the methods ending in Locked expect the caller to hold the mutex. Failed writes are reported
 * on stderr, while failed reads yield the default or false.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/settings/Application.h"

namespace {

// One statement at a time, its parameters bound: keys and values never become SQL text.
class Statement {
 public:
  // A failed prepare leaves _stmt null; Bind then does nothing and Step returns SQLITE_ERROR, so
  // callers need to test only Step's result.
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return _stmt != nullptr; }
  Statement& Bind(int index, const std::string& text) {
    // Indexes start at 1, matching ?1 in the SQL. SQLITE_TRANSIENT makes SQLite copy the text, so
    // it need not outlive the call.
    if (_stmt) sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Bind(int index, sqlite3_int64 value) {
    if (_stmt) sqlite3_bind_int64(_stmt, index, value);
    return *this;
  }
  int Step() { return _stmt ? sqlite3_step(_stmt) : SQLITE_ERROR; }
  sqlite3_stmt* get() const { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
};

void Report(sqlite3* db, const char* what) {
  std::fprintf(stderr, "PlayerPrefs: %s: %s\n", what, db ? sqlite3_errmsg(db) : "no database");
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::fprintf(stderr, "PlayerPrefs: %s: %s\n", sql, error ? error : "?");
  }
  sqlite3_free(error);
}

}  // namespace

bool PlayerPrefs::OpenLocked(const std::string& path) {
  CloseLocked();
  std::error_code ec;
  std::filesystem::path file(path);
  // A bare file name has no parent to create. A failure here is not tested, as the open below then
  // fails too.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* db = nullptr;
  bool opened = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                nullptr) == SQLITE_OK;
  if (opened) {
    // WAL with full sync: every set is on disk when it returns, and a crash mid-write loses nothing.
    Exec(db, "PRAGMA journal_mode=WAL");
    Exec(db, "PRAGMA synchronous=FULL");
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // The value column has no declared type, so SQLite stores texts and integers as they were
    // bound, which the typeof() filters in the getters depend on.
    opened = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)", nullptr,
                          nullptr, nullptr) == SQLITE_OK;
  }
  if (!opened) {
    // The error text belongs to the handle, so it is reported before the close. SQLite usually
    // hands out a handle even when opening fails, and that one must be closed as well.
    Report(db, ("cannot open " + path + ", keeping preferences in memory").c_str());
    sqlite3_close(db);
    db = nullptr;
    sqlite3_open(":memory:", &db);
    Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
  }
  _db = db;
  // Path() reports the requested path even when the store fell back to memory.
  _path = path;
  return opened;
}

bool PlayerPrefs::Open(const std::string& path) {
  std::lock_guard lock(_mutex);
  return OpenLocked(path);
}

void PlayerPrefs::CloseLocked() {
  if (_db) sqlite3_close(_db);
  _db = nullptr;
  _path.clear();
}

void PlayerPrefs::Close() {
  std::lock_guard lock(_mutex);
  CloseLocked();
}

std::string PlayerPrefs::Path() {
  std::lock_guard lock(_mutex);
  return _path;
}

sqlite3* PlayerPrefs::Db() {
  // After Close(), the next access opens the default file, whatever path was open before.
  if (!_db) OpenLocked((std::filesystem::path(Application::PersistentDataPath()) / "prefs.db").string());
  return _db;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(_mutex);
  // A key has one row, so setting a text also replaces an integer stored under it.
  Statement st(Db(), "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
  if (st.Bind(1, key).Bind(2, value).Step() != SQLITE_DONE) Report(_db, "SetString");
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  std::lock_guard lock(_mutex);
  Statement st(Db(), "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
  if (st.Bind(1, key).Bind(2, static_cast<sqlite3_int64>(value)).Step() != SQLITE_DONE) Report(_db, "SetInt");
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  std::lock_guard lock(_mutex);
  Statement st(Db(), "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'text'");
  if (st.Bind(1, key).Step() != SQLITE_ROW) return defaultValue;
  // The text is fetched before its size, so that the size describes the text form; using it keeps
  // embedded zero bytes.
  const unsigned char* text = sqlite3_column_text(st.get(), 0);
  int size = sqlite3_column_bytes(st.get(), 0);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : std::string();
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  std::lock_guard lock(_mutex);
  Statement st(Db(), "SELECT value FROM prefs WHERE key = ?1 AND typeof(value) = 'integer'");
  if (st.Bind(1, key).Step() != SQLITE_ROW) return defaultValue;
  return static_cast<int>(sqlite3_column_int64(st.get(), 0));
}

bool PlayerPrefs::HasKey(const std::string& key) {
  std::lock_guard lock(_mutex);
  Statement st(Db(), "SELECT 1 FROM prefs WHERE key = ?1");
  return st.Bind(1, key).Step() == SQLITE_ROW;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(_mutex);
  Statement st(Db(), "DELETE FROM prefs WHERE key = ?1");
  // Deleting an absent key also ends in SQLITE_DONE and is not reported.
  if (st.Bind(1, key).Step() != SQLITE_DONE) Report(_db, "DeleteKey");
}
