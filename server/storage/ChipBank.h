#pragma once
// Every chip movement: one SQLite transaction per movement, each with its ledger rows, so the
// sum of a player's ledger always equals the balance. A match's stake and its settlement are
// keyed by the match id and happen at most once, whatever drops in between.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/Database.h"

namespace Server {

class ChipBank {
 public:
  explicit ChipBank(Database& db);

  struct Record {
    std::string userId;
    std::int64_t chips = 0;
    int wins = 0;
    int lost = 0;
    int total = 0;
  };

  // Adds chips; with a `ref`, the same (user, reason, ref) is credited once only. Returns whether
  // it was credited. Joins the caller's transaction when there is one.
  bool Credit(const std::string& userId, std::int64_t amount, const std::string& reason,
              const std::optional<std::string>& ref = std::nullopt);
  // Takes `stake` from every player of the match in one transaction: all or none. False when a
  // balance is too low or the stake of this match was taken already.
  bool TakeStakes(const std::string& matchId, const std::vector<std::string>& userIds, std::int64_t stake);
  // Ends a match whose stake was taken: the winner (a player, a bot id or none for a draw) gets
  // `prize`; a draw gives every player the stake back; every player's record counts the match.
  // A second call for the same match changes nothing. Returns the players' records afterwards.
  std::vector<Record> Settle(const std::string& matchId, const std::vector<std::string>& userIds,
                             const std::optional<std::string>& winner, std::int64_t prize);
  // Gives back the stakes of matches that never ended (the server stopped while they ran), but
  // for the matches in `resumed`, which play on. Returns how many matches were refunded.
  // `only`: of these matches alone (a cluster node's takeover); none: of every match.
  int RefundUnsettled(const std::vector<std::string>& resumed = {}, const std::vector<std::string>* only = nullptr);
  // The players whose stake a match holds while it runs; none once it is settled or refunded.
  std::vector<std::string> RunningStakes(const std::string& matchId);
  bool StakeTaken(const std::string& matchId);
  bool Settled(const std::string& matchId);

  std::int64_t Balance(const std::string& userId);
  std::int64_t LedgerSum(const std::string& userId);
  Record ReadRecord(const std::string& userId);
  // Net chips won in matches since `sinceUnix`, best first: the weekly and daily boards.
  std::vector<std::pair<std::string, std::int64_t>> MatchWinningsSince(std::int64_t sinceUnix, int limit);

 private:
  void Move(const std::string& userId, std::int64_t amount, const std::string& reason,
            const std::optional<std::string>& ref);

  Database& _db;
};

}  // namespace Server
