#include "storage/MatchStore.h"

#include <ctime>

namespace Server {

MatchStore::MatchStore(Database& db) : _db(db) {
  auto lock = _db.Lock();
  _db.Exec(
      "CREATE TABLE IF NOT EXISTS match_states (match_id TEXT PRIMARY KEY, state TEXT NOT NULL, "
      "save_time BIGINT NOT NULL)");
}

void MatchStore::Save(const std::string& matchId, const std::string& state) {
  auto lock = _db.Lock();
  _db.Prepare(
         "INSERT INTO match_states (match_id, state, save_time) VALUES (?, ?, ?) "
         "ON CONFLICT (match_id) DO UPDATE SET state = excluded.state, save_time = excluded.save_time")
      .Bind(1, matchId)
      .Bind(2, state)
      .Bind(3, static_cast<std::int64_t>(std::time(nullptr)))
      .Run();
}

void MatchStore::Remove(const std::string& matchId) {
  auto lock = _db.Lock();
  _db.Prepare("DELETE FROM match_states WHERE match_id = ?").Bind(1, matchId).Run();
}

std::vector<std::pair<std::string, std::string>> MatchStore::All() {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT match_id, state FROM match_states ORDER BY save_time, match_id");
  std::vector<std::pair<std::string, std::string>> rows;
  while (s.Step()) rows.emplace_back(s.Text(0), s.Text(1));
  return rows;
}

}  // namespace Server
