/*
 * Changes balances and writes the ledger row for each change in the same transaction. Credit,
 * TakeStakes, Settle and RefundUnsettled open that transaction and all go through Move, which
 * refuses to take a balance below zero. A match passes through match_money: TakeStakes inserts it
 * as 'running', then Settle turns it to 'over' or RefundUnsettled to 'void'. That state, rather
 * than anything in memory, decides whether stakes are still owed. The remaining methods only read,
 * each under the database lock.
 */
#include "storage/ChipBank.h"

#include <algorithm>
#include <ctime>

namespace Server {

ChipBank::ChipBank(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

// Opens no transaction of its own, so it must run inside the caller's, or a balance could change
// without its ledger row.
void ChipBank::Move(const std::string& userId, std::int64_t amount, const std::string& reason,
                    const std::optional<std::string>& ref) {
  // The limit sits in the update itself, so test and change are one step: with 50 chips and an
  // amount of -80 the sum is -30, no row matches and the throw below makes the caller's
  // transaction roll back. An unknown user ends the same way.
  auto update = _db.Prepare("UPDATE accounts SET chips = chips + ? WHERE user_id = ? AND chips + ? >= 0");
  update.Bind(1, amount).Bind(2, userId).Bind(3, amount).Run();
  if (_db.Changes() != 1) throw DatabaseError("chips of " + userId + " cannot move by " + std::to_string(amount));
  // The subquery runs after the update, so balance holds the chips left after this movement.
  auto row = _db.Prepare(
      "INSERT INTO ledger (user_id, amount, balance, reason, ref, time) "
      "VALUES (?1, ?2, (SELECT chips FROM accounts WHERE user_id = ?1), ?3, ?4, ?5)");
  row.Bind(1, userId).Bind(2, amount).Bind(3, reason);
  if (ref) row.Bind(4, *ref);
  else row.BindNull(4);
  row.Bind(5, static_cast<std::int64_t>(std::time(nullptr))).Run();
}

bool ChipBank::Credit(const std::string& userId, std::int64_t amount, const std::string& reason,
                      const std::optional<std::string>& ref) {
  Database::Transaction transaction(_db);
  if (ref) {
    auto seen = _db.Prepare("SELECT 1 FROM ledger WHERE user_id = ? AND reason = ? AND ref = ?");
    seen.Bind(1, userId).Bind(2, reason).Bind(3, *ref);
    if (seen.Step()) return false;
  }
  Move(userId, amount, reason, ref);
  transaction.Commit();
  return true;
}

bool ChipBank::TakeStakes(const std::string& matchId, const std::vector<std::string>& userIds, std::int64_t stake) {
  Database::Transaction transaction(_db);
  // A row in any state blocks the match, so a settled or refunded match id cannot take stakes
  // again.
  auto known = _db.Prepare("SELECT 1 FROM match_money WHERE match_id = ?");
  known.Bind(1, matchId);
  if (known.Step()) return false;
  for (const auto& userId : userIds)
    if (Balance(userId) < stake) return false;
  _db.Prepare("INSERT INTO match_money (match_id, stake, state, start_time) VALUES (?, ?, 'running', ?)")
      .Bind(1, matchId)
      .Bind(2, stake)
      .Bind(3, static_cast<std::int64_t>(std::time(nullptr)))
      .Run();
  // Rows are changed in one order (by user id) by every chip movement of two players, so two
  // connections that move the same two players' chips at once cannot wait on each other.
  std::vector<std::string> ordered = userIds;
  std::sort(ordered.begin(), ordered.end());
  for (const auto& userId : ordered) Move(userId, -stake, "stake", matchId);
  transaction.Commit();
  return true;
}

// The stake in match_money is what a draw pays back, whereas prize comes from the caller and goes
// only to a winner found in userIds. With a stake of 100 and a prize of 190, the winner's ledger
// shows -100 and 190, a net of 90.
std::vector<ChipBank::Record> ChipBank::Settle(const std::string& matchId, const std::vector<std::string>& userIds,
                                               const std::optional<std::string>& winner, std::int64_t prize) {
  Database::Transaction transaction(_db);
  auto stakeRow = _db.Prepare("SELECT stake FROM match_money WHERE match_id = ? AND state = 'running'");
  stakeRow.Bind(1, matchId);
  // No running row means never staked, settled already or refunded, so payment is skipped and only
  // the records are read.
  if (stakeRow.Step()) {
    const std::int64_t stake = stakeRow.Int(0);
    // Only the settlement that moves the match out of 'running' pays: on a database shared by
    // several servers another one may have got there between the read and this update.
    auto close = _db.Prepare(
        "UPDATE match_money SET state = 'over', winner = ?, end_time = ? WHERE match_id = ? AND state = 'running'");
    if (winner) close.Bind(1, *winner);
    else close.BindNull(1);
    close.Bind(2, static_cast<std::int64_t>(std::time(nullptr))).Bind(3, matchId).Run();
    // Must be read before the next statement runs, as it counts the rows of the latest one.
    const bool closedHere = _db.Changes() == 1;
    std::vector<std::string> ordered = userIds;
    std::sort(ordered.begin(), ordered.end());
    for (const auto& userId : ordered) {
      if (!closedHere) break;
      // A winner id that matches no player, such as a bot's, makes every player here a loser and
      // pays no prize.
      const char* column = !winner ? "total = total + 1"
                           : *winner == userId ? "wins = wins + 1, total = total + 1"
                                               : "lost = lost + 1, total = total + 1";
      _db.Prepare(std::string("UPDATE accounts SET ") + column + " WHERE user_id = ?").Bind(1, userId).Run();
      if (!winner) Move(userId, stake, "refund", matchId);
      else if (*winner == userId) Move(userId, prize, "prize", matchId);
    }
  }
  std::vector<Record> records;
  for (const auto& userId : userIds) records.push_back(ReadRecord(userId));
  transaction.Commit();
  return records;
}

int ChipBank::RefundUnsettled(const std::vector<std::string>& resumed, const std::vector<std::string>* only) {
  Database::Transaction transaction(_db);
  std::vector<std::string> matches;
  // Ids are gathered first, since the loop below changes the state this query selects on. A null
  // only lets every match through, while an empty list lets none.
  auto running = _db.Prepare("SELECT match_id FROM match_money WHERE state = 'running'");
  while (running.Step())
    if (std::find(resumed.begin(), resumed.end(), running.Text(0)) == resumed.end() &&
        (!only || std::find(only->begin(), only->end(), running.Text(0)) != only->end()))
      matches.push_back(running.Text(0));
  for (const auto& matchId : matches) {
    std::vector<std::pair<std::string, std::int64_t>> stakes;
    // Stakes sit in the ledger as negative amounts, so the sign is turned: -100 is refunded as
    // 100. The wins, lost and total counts stay as they are.
    auto rows = _db.Prepare("SELECT user_id, -amount FROM ledger WHERE reason = 'stake' AND ref = ?");
    rows.Bind(1, matchId);
    while (rows.Step()) stakes.emplace_back(rows.Text(0), rows.Int(1));
    for (const auto& [userId, stake] : stakes) Move(userId, stake, "refund", matchId);
    _db.Prepare("UPDATE match_money SET state = 'void', end_time = ? WHERE match_id = ?")
        .Bind(1, static_cast<std::int64_t>(std::time(nullptr)))
        .Bind(2, matchId)
        .Run();
  }
  transaction.Commit();
  return static_cast<int>(matches.size());
}

std::vector<std::string> ChipBank::RunningStakes(const std::string& matchId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare(
      "SELECT ledger.user_id FROM ledger JOIN match_money ON match_money.match_id = ledger.ref "
      "WHERE ledger.ref = ? AND ledger.reason = 'stake' AND match_money.state = 'running' ORDER BY ledger.id");
  s.Bind(1, matchId);
  std::vector<std::string> players;
  while (s.Step()) players.push_back(s.Text(0));
  return players;
}

bool ChipBank::StakeTaken(const std::string& matchId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT 1 FROM match_money WHERE match_id = ?");
  s.Bind(1, matchId);
  return s.Step();
}

bool ChipBank::Settled(const std::string& matchId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT 1 FROM match_money WHERE match_id = ? AND state = 'over'");
  s.Bind(1, matchId);
  return s.Step();
}

std::int64_t ChipBank::Balance(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT chips FROM accounts WHERE user_id = ?");
  s.Bind(1, userId);
  return s.Step() ? s.Int(0) : 0;
}

std::int64_t ChipBank::LedgerSum(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE user_id = ?");
  s.Bind(1, userId);
  s.Step();
  return s.Int(0);
}

ChipBank::Record ChipBank::ReadRecord(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT chips, wins, lost, total FROM accounts WHERE user_id = ?");
  s.Bind(1, userId);
  Record r;
  r.userId = userId;
  if (s.Step()) {
    r.chips = s.Int(0);
    r.wins = static_cast<int>(s.Int(1));
    r.lost = static_cast<int>(s.Int(2));
    r.total = static_cast<int>(s.Int(3));
  }
  return r;
}

std::vector<std::pair<std::string, std::int64_t>> ChipBank::MatchWinningsSince(std::int64_t sinceUnix, int limit) {
  auto lock = _db.Lock();
  // Stakes are negative, so the sum is the net result; a draw's -100 and 100 cancel out, and
  // HAVING drops anyone not ahead.
  auto s = _db.Prepare(
      "SELECT user_id, SUM(amount) AS net FROM ledger WHERE time >= ? AND reason IN ('stake', 'prize', 'refund') "
      "GROUP BY user_id HAVING SUM(amount) > 0 ORDER BY net DESC, user_id LIMIT ?");
  s.Bind(1, sinceUnix).Bind(2, limit);
  std::vector<std::pair<std::string, std::int64_t>> rows;
  while (s.Step()) rows.emplace_back(s.Text(0), s.Int(1));
  return rows;
}

}  // namespace Server
