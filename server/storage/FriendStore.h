#pragma once
// Friend relations, one row per direction: 0 mutual, 1 request sent, 2 request received, 3 blocked.
#include <optional>
#include <string>
#include <vector>

#include "storage/Database.h"

namespace Server {

class FriendStore {
 public:
  explicit FriendStore(Database& db);

  enum class AddOutcome { Requested, Accepted, Unchanged };
  // A request to `target`, or the acceptance of the one `target` sent. Refused silently when
  // `target` blocked the player.
  AddOutcome Add(const std::string& userId, const std::string& target);
  void Delete(const std::string& userId, const std::string& target);
  void Block(const std::string& userId, const std::string& target);
  std::optional<int> State(const std::string& userId, const std::string& other);
  bool AreFriends(const std::string& a, const std::string& b);
  bool Blocked(const std::string& blocker, const std::string& other);

  struct Row {
    std::string friendId;
    int state = 0;
  };
  std::vector<Row> List(const std::string& userId, std::optional<int> state, int limit);
  // Ids of everyone with any relation to the player (their status follows go to them).
  std::vector<std::string> Related(const std::string& userId);

 private:
  void Put(const std::string& userId, const std::string& other, int state);
  void Erase(const std::string& userId, const std::string& other);

  Database& _db;
};

}  // namespace Server
