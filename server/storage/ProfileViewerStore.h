#pragma once
// Who has looked at whose profile: one row per (profile, viewer), with the time of the last look.
#include <cstdint>
#include <string>
#include <vector>

#include "storage/Database.h"

namespace Server {

class ProfileViewerStore {
 public:
  explicit ProfileViewerStore(Database& db) : _db(db) {}

  struct View {
    std::string viewerId;
    std::int64_t time = 0;
  };
  // Records (or refreshes) that `viewerId` looked at `userId`'s profile.
  void Record(const std::string& userId, const std::string& viewerId, std::int64_t nowUnix);
  // The `limit` latest looks, oldest first.
  std::vector<View> Latest(const std::string& userId, int limit);

 private:
  Database& _db;
};

}  // namespace Server
