#pragma once
// The saved state of every running match, one row per match, rewritten after each change that
// matters (the start, every accepted throw), so a server that stops without warning resumes its
// matches at the next start. The state is opaque text here (match/SavedMatch reads and writes it).
#include <string>
#include <utility>
#include <vector>

#include "storage/Database.h"

namespace Server {

class MatchStore {
 public:
  explicit MatchStore(Database& db);

  void Save(const std::string& matchId, const std::string& state);
  void Remove(const std::string& matchId);
  // Every saved match: (match id, state), oldest save first.
  std::vector<std::pair<std::string, std::string>> All();

 private:
  Database& _db;
};

}  // namespace Server
