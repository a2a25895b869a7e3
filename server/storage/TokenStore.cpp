/*
 * Issues session tokens and checks them against the sessions table, where both methods meet on the
 * SHA-256 of the token.
 */
#include "storage/TokenStore.h"

#include "core/Crypto.h"

namespace Server {

TokenStore::TokenStore(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

TokenStore::Issued TokenStore::Issue(const std::string& userId, std::int64_t nowUnix, int ttlSeconds) {
  auto lock = _db.Lock();
  // Clears the expired sessions of every user, not just this one. The bound mirrors Verify, which
  // accepts only expire_time > now, so no session that still works is deleted.
  _db.Prepare("DELETE FROM sessions WHERE expire_time <= ?").Bind(1, nowUnix).Run();
  Issued issued{Crypto::RandomHex(32), nowUnix + ttlSeconds};
  _db.Prepare("INSERT INTO sessions (token_hash, user_id, expire_time) VALUES (?, ?, ?)")
      .Bind(1, Crypto::Sha256Hex(issued.token))
      .Bind(2, userId)
      .Bind(3, issued.expireTime)
      .Run();
  // The plain token leaves only through this return value; it cannot be read back from the table.
  return issued;
}

std::optional<std::string> TokenStore::Verify(const std::string& token, std::int64_t nowUnix) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT user_id FROM sessions WHERE token_hash = ? AND expire_time > ?");
  s.Bind(1, Crypto::Sha256Hex(token)).Bind(2, nowUnix);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

}  // namespace Server
