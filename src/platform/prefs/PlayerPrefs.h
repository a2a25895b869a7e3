#pragma once
// The local key-value preference store: string and integer values by key, written through to an
// SQLite file in the data folder on every set, so a value survives a restart or a crash.
// Opens "<data folder>/prefs.db" at first use; tests Open() a file of their own.
#include <mutex>
#include <string>

struct sqlite3;

class PlayerPrefs {
 public:
  static void SetString(const std::string& key, const std::string& value);
  // The stored text, or `defaultValue` when the key is absent or holds an integer.
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  // The stored integer, or `defaultValue` when the key is absent or holds a text.
  static int GetInt(const std::string& key, int defaultValue = 0);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  // Every set is already durable; kept for the engine API's callers.
  static void Save() {}

  // Opens (creating) the store at `path`, closing any open one. False when it cannot be opened;
  // the store then lives in memory for this run.
  static bool Open(const std::string& path);
  static void Close();
  static std::string Path();

 private:
  static sqlite3* Db();
  static bool OpenLocked(const std::string& path);
  static void CloseLocked();

  static inline std::recursive_mutex _mutex;
  static inline sqlite3* _db = nullptr;
  static inline std::string _path;
};
