/*
 * Keeps accounts, access tokens and friendships in the social_ tables. SignIn finds or creates the
 * account for an e-mail and returns a fresh token, of which the database gets only the hash;
 * Verify hashes a presented token the same way, looks it up and loads its account through Find.
 * Friendships are stored once in each direction, so FriendsOf can read a single column.
 */
#include "storage/SocialAccountStore.h"

#include "core/Crypto.h"

namespace Server {

SocialAccountStore::SocialAccountStore(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

// For a known e-mail the stored account is returned unchanged and the name passed in is ignored.
// The e-mail is matched exactly as given. Each call adds a token and leaves earlier ones in place.
std::pair<SocialAccountStore::SocialAccount, std::string> SocialAccountStore::SignIn(const std::string& name,
                                                                                   const std::string& email,
                                                                                   std::int64_t nowUnix,
                                                                                   int ttlSeconds) {
  Database::Transaction transaction(_db);
  SocialAccount account;
  auto find = _db.Prepare("SELECT social_id, name, first_name, email FROM social_accounts WHERE email = ?");
  find.Bind(1, email);
  if (find.Step()) {
    account = {find.Text(0), find.Text(1), find.Text(2), find.Text(3)};
  } else {
    // The remainder lies between 0 and 899999999999999, so the sum always has 15 digits, from
    // 100000000000000 to 999999999999999.
    account.socialId = std::to_string(100000000000000ULL + Crypto::RandomU64() % 900000000000000ULL);
    account.name = name;
    // "Ana Maria" gives "Ana". Without a space, find returns npos and the whole name is taken.
    account.firstName = name.substr(0, name.find(' '));
    account.email = email;
    _db.Prepare("INSERT INTO social_accounts (social_id, name, first_name, email) VALUES (?, ?, ?, ?)")
        .Bind(1, account.socialId)
        .Bind(2, account.name)
        .Bind(3, account.firstName)
        .Bind(4, account.email)
        .Run();
  }
  const std::string token = "SOC" + Crypto::RandomHex(24);
  _db.Prepare("INSERT INTO social_tokens (token_hash, social_id, expire_time) VALUES (?, ?, ?)")
      .Bind(1, Crypto::Sha256Hex(token))
      .Bind(2, account.socialId)
      .Bind(3, nowUnix + ttlSeconds)
      .Run();
  // One commit for both inserts, so a new account is not kept if storing its token fails.
  transaction.Commit();
  return {account, token};
}

// The size check turns away oversized input before it is hashed. A token issued at 1000 for 60
// seconds expires at 1060: it is accepted at 1059 and refused at 1060.
std::optional<SocialAccountStore::SocialAccount> SocialAccountStore::Verify(const std::string& token,
                                                                           std::int64_t nowUnix) {
  if (token.empty() || token.size() > 256) return std::nullopt;
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT social_id FROM social_tokens WHERE token_hash = ? AND expire_time > ?");
  s.Bind(1, Crypto::Sha256Hex(token)).Bind(2, nowUnix);
  if (!s.Step()) return std::nullopt;
  // Find takes the database lock again while this method holds it, so the lock has to be
  // re-entrant.
  return Find(s.Text(0));
}

std::optional<SocialAccountStore::SocialAccount> SocialAccountStore::Find(const std::string& socialId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT social_id, name, first_name, email FROM social_accounts WHERE social_id = ?");
  s.Bind(1, socialId);
  if (!s.Step()) return std::nullopt;
  return SocialAccount{s.Text(0), s.Text(1), s.Text(2), s.Text(3)};
}

// Both directions commit together, so a friendship is never stored one-sided. Adding an existing
// pair again changes nothing, thanks to ON CONFLICT DO NOTHING.
void SocialAccountStore::AddFriend(const std::string& a, const std::string& b) {
  Database::Transaction transaction(_db);
  _db.Prepare("INSERT INTO social_friends (a, b) VALUES (?, ?) ON CONFLICT DO NOTHING").Bind(1, a).Bind(2, b).Run();
  _db.Prepare("INSERT INTO social_friends (a, b) VALUES (?, ?) ON CONFLICT DO NOTHING").Bind(1, b).Bind(2, a).Run();
  transaction.Commit();
}

std::vector<std::string> SocialAccountStore::FriendsOf(const std::string& socialId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT b FROM social_friends WHERE a = ?");
  s.Bind(1, socialId);
  std::vector<std::string> ids;
  while (s.Step()) ids.push_back(s.Text(0));
  return ids;
}

}  // namespace Server
