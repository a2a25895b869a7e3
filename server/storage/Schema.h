#pragma once
// The tables of every store, as numbered migrations that run once each, in order, on both
// engines. A migration's SQL is written once; two words differ between the engines and are
// written as tokens: {id} (an integer key the database counts up) and {blob} (raw bytes).
#include <string>
#include <string_view>
#include <vector>

#include "storage/DatabaseEngine.h"

namespace Server {

class Database;

class Schema {
 public:
  struct Migration {
    int version;
    const char* sql;
  };
  // Every migration, oldest first.
  static const std::vector<Migration>& Migrations();
  // The SQL of a migration for an engine, tokens replaced.
  static std::string ForEngine(std::string_view sql, DatabaseEngine::Kind kind);
  // Runs the migrations the database has not had yet, each in its own transaction, and records
  // them in schema_migrations. Several servers starting on one PostgreSQL database take turns.
  static void Migrate(Database& db);
  // The highest migration the database has had.
  static int Version(Database& db);
};

}  // namespace Server
