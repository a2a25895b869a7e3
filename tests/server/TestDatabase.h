#pragma once
// Where a test keeps its data: an in-memory SQLite database, or, when the tests run against
// PostgreSQL (ZARVENTO_TEST_POSTGRES names the file that holds the URI of the throwaway server
// tests/server/postgres.sh started), a schema of its own in that server, new on every call.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace TestDatabase {

inline std::string PostgresUri() {
  const char* file = std::getenv("ZARVENTO_TEST_POSTGRES");
  if (!file || !*file) return {};
  std::ifstream in(file);
  std::string uri;
  std::getline(in, uri);
  if (uri.empty()) ADD_FAILURE() << "no PostgreSQL URI in " << file << " (did postgres.start run?)";
  return uri;
}

// A fresh PostgreSQL schema; the URI that makes it the connection's search path.
inline std::string FreshPostgres(const std::string& uri) {
  static int count = 0;
  const std::string schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++count);
  PGconn* conn = PQconnectdb(uri.c_str());
  if (PQstatus(conn) != CONNECTION_OK) ADD_FAILURE() << "cannot reach the test PostgreSQL: " << PQerrorMessage(conn);
  PGresult* result = PQexec(conn, ("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema).c_str());
  if (PQresultStatus(result) != PGRES_COMMAND_OK) ADD_FAILURE() << PQresultErrorMessage(result);
  PQclear(result);
  PQfinish(conn);
  return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

inline bool OnPostgres() { return !PostgresUri().empty(); }

// For a Database or a ServerCore: ":memory:" or a fresh PostgreSQL schema.
inline std::string Fresh() {
  const std::string uri = PostgresUri();
  return uri.empty() ? ":memory:" : FreshPostgres(uri);
}

// For ServerConfig::database: empty (the SQLite file in the data folder) or a fresh schema.
inline std::string ForServer() {
  const std::string uri = PostgresUri();
  return uri.empty() ? std::string() : FreshPostgres(uri);
}

}  // namespace TestDatabase
