/*
 * Builds and upgrades the database tables from a numbered list of SQL scripts. Migrate walks the
 * list in order, looks each number up in schema_migrations, and for a missing one runs the script
 * through ForEngine, which turns the shared SQL into the dialect of the connected engine. The
 * script and its row in schema_migrations commit together, so the table tells exactly which steps
 * a database has had. Version reads the same table, so it needs Migrate to have created it first.
 */
#include "storage/Schema.h"

#include <ctime>

#include "storage/Database.h"

namespace Server {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid for callers to keep.
const std::vector<Schema::Migration>& Schema::Migrations() {
  // A version already recorded in a database is skipped by Migrate, so editing an entry here
  // changes new databases only. A change to the tables therefore goes in as a new entry at the end
  // with an unused number; a reused number would be taken for done and its SQL never run.
  static const std::vector<Migration> migrations = {
      {1, R"sql(
    CREATE TABLE IF NOT EXISTS accounts (
      user_id TEXT PRIMARY KEY, username TEXT NOT NULL UNIQUE, display_name TEXT NOT NULL DEFAULT '',
      avatar_url TEXT NOT NULL DEFAULT '', chips BIGINT NOT NULL DEFAULT 0 CHECK (chips >= 0),
      wins BIGINT NOT NULL DEFAULT 0, lost BIGINT NOT NULL DEFAULT 0, total BIGINT NOT NULL DEFAULT 0,
      facebook_id TEXT UNIQUE, push_id TEXT NOT NULL DEFAULT '', create_time BIGINT NOT NULL,
      last_time BIGINT NOT NULL DEFAULT 0, daily_bonus BIGINT NOT NULL DEFAULT 0,
      next_daily BIGINT NOT NULL DEFAULT 0, remove_ad BIGINT NOT NULL DEFAULT 0,
      last_buy_time BIGINT NOT NULL DEFAULT 0, facebook_prize BIGINT NOT NULL DEFAULT 0,
      campaign_stage BIGINT NOT NULL DEFAULT 0, is_buyer BIGINT NOT NULL DEFAULT 0,
      chat_ban BIGINT NOT NULL DEFAULT 0, feedback_ban BIGINT NOT NULL DEFAULT 0,
      is_admin BIGINT NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS devices (device_id TEXT PRIMARY KEY, user_id TEXT NOT NULL REFERENCES accounts(user_id));
    CREATE TABLE IF NOT EXISTS ledger (
      id {id}, user_id TEXT NOT NULL, amount BIGINT NOT NULL, balance BIGINT NOT NULL,
      reason TEXT NOT NULL, ref TEXT, time BIGINT NOT NULL);
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_once ON ledger(user_id, reason, ref) WHERE ref IS NOT NULL;
    CREATE INDEX IF NOT EXISTS ledger_time ON ledger(time);
    CREATE TABLE IF NOT EXISTS match_money (
      match_id TEXT PRIMARY KEY, stake BIGINT NOT NULL, state TEXT NOT NULL, winner TEXT,
      start_time BIGINT NOT NULL, end_time BIGINT);
    CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL,
      expire_time BIGINT NOT NULL);
    CREATE TABLE IF NOT EXISTS friends (user_id TEXT NOT NULL, friend_id TEXT NOT NULL, state BIGINT NOT NULL,
      update_time BIGINT NOT NULL, PRIMARY KEY (user_id, friend_id));
    CREATE TABLE IF NOT EXISTS notifications (seq {id}, id TEXT NOT NULL UNIQUE,
      user_id TEXT NOT NULL, subject TEXT NOT NULL, content TEXT NOT NULL, code BIGINT NOT NULL,
      sender_id TEXT NOT NULL, create_time BIGINT NOT NULL);
    CREATE INDEX IF NOT EXISTS notifications_user ON notifications(user_id, seq);
    CREATE TABLE IF NOT EXISTS channel_messages (seq {id}, message_id TEXT NOT NULL UNIQUE,
      channel_id TEXT NOT NULL, sender_id TEXT NOT NULL, username TEXT NOT NULL, content TEXT NOT NULL,
      create_time BIGINT NOT NULL);
    CREATE INDEX IF NOT EXISTS channel_messages_channel ON channel_messages(channel_id, seq);
    CREATE TABLE IF NOT EXISTS social_accounts (social_id TEXT PRIMARY KEY, name TEXT NOT NULL,
      first_name TEXT NOT NULL, email TEXT NOT NULL UNIQUE);
    CREATE TABLE IF NOT EXISTS social_tokens (token_hash TEXT PRIMARY KEY, social_id TEXT NOT NULL,
      expire_time BIGINT NOT NULL);
    CREATE TABLE IF NOT EXISTS social_friends (a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY (a, b));
    CREATE TABLE IF NOT EXISTS storage_objects (bucket TEXT NOT NULL, path TEXT NOT NULL, user_id TEXT NOT NULL,
      content {blob} NOT NULL, time BIGINT NOT NULL, PRIMARY KEY (bucket, path));
    CREATE TABLE IF NOT EXISTS store_purchases (purchase_token TEXT PRIMARY KEY, product_id TEXT NOT NULL,
      time BIGINT NOT NULL);
  )sql"},
      // A match pays one prize at most, whoever it would go to; the stake, prize and refund of a
      // player in a match are once each already (ledger_once).
      {2, R"sql(
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_one_prize ON ledger(ref) WHERE reason = 'prize';
    CREATE INDEX IF NOT EXISTS ledger_user ON ledger(user_id);
  )sql"},
      // Who has looked at whose profile (the latest look of each viewer).
      {3, R"sql(
    CREATE TABLE IF NOT EXISTS profile_viewers (user_id TEXT NOT NULL, viewer_id TEXT NOT NULL,
      time BIGINT NOT NULL, PRIMARY KEY (user_id, viewer_id));
  )sql"},
      // A store purchase knows its buyer and the one account that claimed it; a purchase token
      // is credited once, whoever asks (ledger_one_purchase).
      {4, R"sql(
    ALTER TABLE store_purchases ADD COLUMN buyer_id TEXT;
    ALTER TABLE store_purchases ADD COLUMN claimed_by TEXT;
    ALTER TABLE store_purchases ADD COLUMN claim_time BIGINT;
    ALTER TABLE store_purchases ADD COLUMN voided BIGINT NOT NULL DEFAULT 0;
    CREATE UNIQUE INDEX IF NOT EXISTS ledger_one_purchase ON ledger(ref) WHERE reason = 'purchase';
  )sql"},
      // Gift notifications: each pays its amount once, when its player opens it.
      {5, R"sql(
    CREATE TABLE IF NOT EXISTS gifts (id {id}, user_id TEXT NOT NULL, amount BIGINT NOT NULL,
      claimed BIGINT NOT NULL DEFAULT 0, create_time BIGINT NOT NULL);
    CREATE INDEX IF NOT EXISTS gifts_user ON gifts(user_id, claimed);
  )sql"},
  };
  return migrations;
}

// Replaces by plain text search, so a token is changed wherever it stands in the SQL, even inside
// a quoted string. For example "seq {id}, id TEXT" becomes "seq INTEGER PRIMARY KEY, id TEXT" on
// SQLite. The {id} word already contains PRIMARY KEY, so a table that uses it must not declare
// another key.
std::string Schema::ForEngine(std::string_view sql, DatabaseEngine::Kind kind) {
  const bool sqlite = kind == DatabaseEngine::Kind::Sqlite;
  const std::pair<std::string_view, std::string_view> tokens[] = {
      {"{id}", sqlite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
      {"{blob}", sqlite ? "BLOB" : "BYTEA"},
  };
  std::string out(sql);
  // Each search resumes after the word just written, not after the token's length, because the
  // text has shifted: with {blob} at position 10 and BYTEA in its place, the next search starts at
  // 15.
  for (const auto& [token, word] : tokens)
    for (auto at = out.find(token); at != std::string::npos; at = out.find(token, at + word.size()))
      out.replace(at, token.size(), word);
  return out;
}

// MAX over an empty table gives one row holding NULL, which COALESCE turns into 0. A row therefore
// comes back even before the first migration, and the result of Step needs no check.
int Schema::Version(Database& db) {
  auto lock = db.Lock();
  auto s = db.Prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
  s.Step();
  return static_cast<int>(s.Int(0));
}

void Schema::Migrate(Database& db) {
  auto lock = db.Lock();
  // Another server migrating the same PostgreSQL database at once waits here until it is done.
  const bool shared = db.Kind() == DatabaseEngine::Kind::Postgres;
  // Releases the PostgreSQL lock on every way out of Migrate, including a migration that throws.
  // The destructor catches the database error because an exception leaving a destructor would end
  // the program.
  struct Unlock {
    Database& db;
    bool shared;
    ~Unlock() {
      try {
        if (shared) db.Exec("SELECT pg_advisory_unlock(7350)");
      } catch (const DatabaseError&) {
        // The lock goes with the connection anyway.
      }
    }
  };
  // This advisory lock belongs to the session, not to a transaction, so it holds across the
  // separate commits of the loop below and has to be released explicitly. The number must be the
  // same here and in the unlock.
  if (shared) db.Exec("SELECT pg_advisory_lock(7350)");
  // Created only after the lock is held, so a failed lock call releases nothing. It is destroyed
  // before the database lock above, which therefore still covers the unlock statement.
  Unlock unlock{db, shared};
  // Comes before the loop, which queries this table, and after the advisory lock, since two
  // PostgreSQL sessions creating the same table at once can collide even with IF NOT EXISTS.
  db.Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, time BIGINT NOT NULL)");
  for (const auto& migration : Migrations()) {
    Database::Transaction transaction(db);
    auto seen = db.Prepare("SELECT 1 FROM schema_migrations WHERE version = ?");
    seen.Bind(1, migration.version);
    // Leaves the transaction uncommitted, which loses nothing because only a read has happened in
    // it.
    if (seen.Step()) continue;
    // Exec rather than Prepare, because a migration holds several statements in one string. They
    // are not all repeatable: the ADD COLUMN lines of migration 4 fail on a second run, which is
    // why the check above must come first.
    db.Exec(ForEngine(migration.sql, db.Kind()));
    db.Prepare("INSERT INTO schema_migrations (version, time) VALUES (?, ?)")
        .Bind(1, migration.version)
        .Bind(2, static_cast<std::int64_t>(std::time(nullptr)))
        .Run();
    // If anything above throws, this commit is not reached and neither the script nor its row is
    // kept. Earlier migrations stay recorded, so the next start resumes at the one that failed.
    transaction.Commit();
  }
}

}  // namespace Server
