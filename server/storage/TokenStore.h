#pragma once
// Session tokens: random, handed out once, stored only as a hash, valid until they expire.
#include <cstdint>
#include <optional>
#include <string>

#include "storage/Database.h"

namespace Server {

class TokenStore {
 public:
  explicit TokenStore(Database& db);
  struct Issued {
    std::string token;
    std::int64_t expireTime = 0;
  };
  Issued Issue(const std::string& userId, std::int64_t nowUnix, int ttlSeconds);
  // The user of a valid token; nothing when forged or expired.
  std::optional<std::string> Verify(const std::string& token, std::int64_t nowUnix);

 private:
  Database& _db;
};

}  // namespace Server
