#pragma once
// The social-network stand-in's own accounts, friendships and access tokens (stored hashed).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/Database.h"

namespace Server {

class SocialAccountStore {
 public:
  explicit SocialAccountStore(Database& db);
  struct SocialAccount {
    std::string socialId;
    std::string name;
    std::string firstName;
    std::string email;
  };
  // Signs in (creating the account on first use, keyed by e-mail) and hands out a token.
  std::pair<SocialAccount, std::string> SignIn(const std::string& name, const std::string& email,
                                               std::int64_t nowUnix, int ttlSeconds);
  std::optional<SocialAccount> Verify(const std::string& token, std::int64_t nowUnix);
  std::optional<SocialAccount> Find(const std::string& socialId);
  void AddFriend(const std::string& a, const std::string& b);
  std::vector<std::string> FriendsOf(const std::string& socialId);

 private:
  Database& _db;
};

}  // namespace Server
