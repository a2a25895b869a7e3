#include "storage/FriendStore.h"

#include <ctime>

#include "Protocol.h"

namespace Server {

FriendStore::FriendStore(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

void FriendStore::Put(const std::string& userId, const std::string& other, int state) {
  _db.Prepare(
         "INSERT INTO friends (user_id, friend_id, state, update_time) VALUES (?, ?, ?, ?) "
         "ON CONFLICT(user_id, friend_id) DO UPDATE SET state = excluded.state, update_time = excluded.update_time")
      .Bind(1, userId)
      .Bind(2, other)
      .Bind(3, state)
      .Bind(4, static_cast<std::int64_t>(std::time(nullptr)))
      .Run();
}

void FriendStore::Erase(const std::string& userId, const std::string& other) {
  _db.Prepare("DELETE FROM friends WHERE user_id = ? AND friend_id = ?").Bind(1, userId).Bind(2, other).Run();
}

std::optional<int> FriendStore::State(const std::string& userId, const std::string& other) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT state FROM friends WHERE user_id = ? AND friend_id = ?");
  s.Bind(1, userId).Bind(2, other);
  if (!s.Step()) return std::nullopt;
  return static_cast<int>(s.Int(0));
}

FriendStore::AddOutcome FriendStore::Add(const std::string& userId, const std::string& target) {
  Database::Transaction transaction(_db);
  const auto mine = State(userId, target);
  const auto theirs = State(target, userId);
  if (theirs == Protocol::kFriendBlocked || mine == Protocol::kFriendBlocked || mine == Protocol::kFriendMutual ||
      mine == Protocol::kFriendRequestSent)
    return AddOutcome::Unchanged;
  AddOutcome outcome;
  if (mine == Protocol::kFriendRequestReceived) {
    Put(userId, target, Protocol::kFriendMutual);
    Put(target, userId, Protocol::kFriendMutual);
    outcome = AddOutcome::Accepted;
  } else {
    Put(userId, target, Protocol::kFriendRequestSent);
    Put(target, userId, Protocol::kFriendRequestReceived);
    outcome = AddOutcome::Requested;
  }
  transaction.Commit();
  return outcome;
}

void FriendStore::Delete(const std::string& userId, const std::string& target) {
  Database::Transaction transaction(_db);
  Erase(userId, target);
  if (State(target, userId) != Protocol::kFriendBlocked) Erase(target, userId);
  transaction.Commit();
}

void FriendStore::Block(const std::string& userId, const std::string& target) {
  Database::Transaction transaction(_db);
  Put(userId, target, Protocol::kFriendBlocked);
  if (State(target, userId) != Protocol::kFriendBlocked) Erase(target, userId);
  transaction.Commit();
}

bool FriendStore::AreFriends(const std::string& a, const std::string& b) {
  return State(a, b) == Protocol::kFriendMutual;
}

bool FriendStore::Blocked(const std::string& blocker, const std::string& other) {
  return State(blocker, other) == Protocol::kFriendBlocked;
}

std::vector<FriendStore::Row> FriendStore::List(const std::string& userId, std::optional<int> state, int limit) {
  auto lock = _db.Lock();
  auto s = _db.Prepare(
      "SELECT friend_id, state FROM friends WHERE user_id = ?1 AND (CAST(?2 AS BIGINT) IS NULL OR state = ?2) "
      "ORDER BY state, update_time DESC, friend_id LIMIT ?3");
  s.Bind(1, userId);
  if (state) s.Bind(2, *state);
  else s.BindNull(2);
  s.Bind(3, limit);
  std::vector<Row> rows;
  while (s.Step()) rows.push_back({s.Text(0), static_cast<int>(s.Int(1))});
  return rows;
}

std::vector<std::string> FriendStore::Related(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT friend_id FROM friends WHERE user_id = ?");
  s.Bind(1, userId);
  std::vector<std::string> ids;
  while (s.Step()) ids.push_back(s.Text(0));
  return ids;
}

}  // namespace Server
