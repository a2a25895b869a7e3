/*
 * Pays the daily bonus, its share and gifts, and runs the prize wheel, with amounts and due times
 * kept in the database and chips moved through the bank. A login or a direct request goes through
 * DailyBonusAtLogin, which stores the bonus and the next due time; DailyBonusShare later reads
 * both back to size and identify its own credit. GrantGift stores a gift that NotificationGift
 * later marks claimed and pays. Methods that change data open a transaction first and commit only
 * once the whole step has succeeded.
 */
#include "rpc/BonusRpcs.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "EconomyRpcPayloads.h"
#include "WheelMessages.h"
#include "RemoteConfig.h"
#include "ServerConfig.h"
#include "core/JsonFields.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"

namespace Server {

using nlohmann::json;

namespace {

// The first three multipliers of the configured text "1-2-3-5-10": the wheel shows these.
std::vector<int> WheelMultipliers(const std::string& text) {
  // "1-2-3-5-10" gives {1, 2, 3}. The list has three entries whatever the text, so DrawMultiplier
  // can index it without a check.
  std::vector<int> mults;
  std::size_t start = 0;
  // Allowing start == size() lets a trailing dash count as an empty last piece: "1-2-" gives {1,
  // 2, 0}.
  while (start <= text.size() && mults.size() < 3) {
    std::size_t end = text.find('-', start);
    if (end == std::string::npos) end = text.size();
    try {
      mults.push_back(std::stoi(text.substr(start, end - start)));
    } catch (const std::exception&) {
      // A piece that is no number holds its place as 0, so later ones keep their slices: "1-x-3"
      // gives {1, 0, 3}.
      mults.push_back(0);
    }
    start = end + 1;
  }
  while (mults.size() < 3) mults.push_back(0);
  return mults;
}

}  // namespace

// The four collaborators are kept by reference and must outlive this object.
BonusRpcs::BonusRpcs(const ServerConfig& config, Database& db, ChipBank& bank, AccountStore& accounts)
    : _config(config),
      _db(db),
      _bank(bank),
      _accounts(accounts),
      _now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      _random(std::random_device{}()) {}

std::string BonusRpcs::Balance(const std::string& userId) {
  return JsonFields::Dump(Wire::ChipBalance{_bank.Balance(userId)}.Write());
}

double BonusRpcs::AdRatio() const {
  // The settings go through a one-element JSON array and the wire reader; if that yields nothing
  // the ratio is 0, and DailyBonusShare then pays nothing.
  auto rc = Wire::RemoteConfig::Read(JsonFields::Dump(json::array({_config.RemoteSettings()})), 0);
  return rc ? rc->adRatio : 0;
}

BonusRpcs::DailyBonusState BonusRpcs::DailyBonusAtLogin(const std::string& userId) {
  const std::int64_t now = _now();
  Database::Transaction transaction(_db);
  auto row = _db.Prepare("SELECT next_daily FROM accounts WHERE user_id = ?");
  row.Bind(1, userId);
  if (!row.Step()) return {};
  const std::int64_t due = row.Int(0);
  // With no first delay configured, a due time of 0 falls through and counts as long past, so the
  // first login is paid at once.
  if (due == 0 && _config.firstDailyBonusDelay > 0) {
    // The first login sets the clock of the first bonus.
    _db.Prepare("UPDATE accounts SET next_daily = ? WHERE user_id = ? AND next_daily = 0")
        .Bind(1, now + _config.firstDailyBonusDelay)
        .Bind(2, userId)
        .Run();
    transaction.Commit();
    return {0, _config.firstDailyBonusDelay};
  }
  if (now < due) return {0, due - now};
  // The configured list must hold at least one amount, as the upper bound is its size less one.
  std::uniform_int_distribution<std::size_t> pick(0, _config.dailyBonusAmounts.size() - 1);
  const std::int64_t bonus = _config.dailyBonusAmounts[pick(_random)];
  // Counted from now, not from the old due time, so missed days do not add up.
  const std::int64_t next = now + _config.dailyBonusInterval;
  // Only the grant that moves the due time pays (two logins at once grant one bonus).
  _db.Prepare("UPDATE accounts SET daily_bonus = ?, next_daily = ? WHERE user_id = ? AND next_daily = ?")
      .Bind(1, bonus)
      .Bind(2, next)
      .Bind(3, userId)
      .Bind(4, due)
      .Run();
  // No row changed means another login has already moved the due time; returning here skips the
  // credit and the commit.
  if (_db.Changes() != 1) return {};
  // The new due time doubles as the ledger reference: granted at 1000 with an interval of 86400,
  // the reference is "87400".
  if (!_bank.Credit(userId, bonus, kDailyBonus, std::to_string(next))) return {};
  transaction.Commit();
  return {bonus, _config.dailyBonusInterval};
}

Outcome<std::string> BonusRpcs::GetNextDailyBonus(const std::string& userId) {
  // DailyBonusAtLogin answers an unknown account with zeros, which would look like a bonus not yet
  // due, so existence is checked first.
  if (!_accounts.Exists(userId)) return WireError::NotFound("no such player");
  DailyBonusState state = DailyBonusAtLogin(userId);
  return JsonFields::Dump(Wire::DailyBonusAnswer{state.bonus, state.nextDaily}.Write());
}

int BonusRpcs::DrawMultiplier() {
  const std::vector<int> m = WheelMultipliers(_config.prizeMultipliers);
  // Slices run from 0 to 11. With multipliers 1, 2 and 3, slice 0 pays 3, slices 1-2 pay 2, slices
  // 3-4 pay 1 and slices 5-11 pay 0.
  const int slice = std::uniform_int_distribution<int>(0, 11)(_random);
  if (slice == 0) return m[2];
  if (slice <= 2) return m[1];
  if (slice <= 4) return m[0];
  return 0;
}

Outcome<std::string> BonusRpcs::Spin(const std::string& userId, const std::optional<json>& payload) {
  const auto fee = payload ? Wire::SpinPayload::ReadStakeStrict(*payload) : std::nullopt;
  if (!fee) return WireError::BadInput("\"chips\" must be a stake of the wheel");
  const auto& fees = _config.wheelFees;
  if (std::find(fees.begin(), fees.end(), *fee) == fees.end())
    return WireError::BadInput("not a stake of the wheel");
  Database::Transaction transaction(_db);
  // Read inside the transaction that also takes the fee, so check and payment belong together.
  if (_bank.Balance(userId) < *fee) return WireError::WrongState("not enough chips");
  const int mult = DrawMultiplier();
  // A negative credit takes the fee. At a stake of 100 and multiplier 3 the rows are -100 and
  // +300, a net gain of 200; multiplier 1 just returns the stake.
  _bank.Credit(userId, -*fee, kSpinFee);
  if (mult > 0) _bank.Credit(userId, *fee * mult, kSpinPrize);
  transaction.Commit();
  return JsonFields::Dump(Wire::SpinAnswer{_bank.Balance(userId), mult}.Write());
}

Outcome<std::string> BonusRpcs::DailyBonusShare(const std::string& userId, std::optional<std::int64_t> asked) {
  Database::Transaction transaction(_db);
  auto row = _db.Prepare("SELECT daily_bonus, next_daily FROM accounts WHERE user_id = ?");
  row.Bind(1, userId);
  if (!row.Step()) return WireError::NotFound("no such player");
  const std::int64_t bonus = row.Int(0), grant = row.Int(1);
  std::int64_t share = static_cast<std::int64_t>(std::floor(AdRatio() * static_cast<double>(bonus)));
  // A request can only lower the share: a ratio of 0.5 on a bonus of 501 gives 250, and asking for
  // 100 gives 100. A negative request fails the test below and pays nothing.
  if (asked) share = std::min(share, *asked);
  // Once per bonus: the grant is known by its next due time, the ref of its own ledger row.
  if (bonus > 0 && share > 0) _bank.Credit(userId, share, kDailyBonusShare, std::to_string(grant));
  transaction.Commit();
  return Balance(userId);
}

std::int64_t BonusRpcs::GrantGift(const std::string& userId, std::int64_t amount) {
  Database::Transaction transaction(_db);
  _db.Prepare("INSERT INTO gifts (user_id, amount, create_time) VALUES (?, ?, ?)")
      .Bind(1, userId)
      .Bind(2, amount)
      .Bind(3, _now())
      .Run();
  // Still in the inserting transaction, so the player's highest id is the gift just stored.
  auto id = _db.Prepare("SELECT MAX(id) FROM gifts WHERE user_id = ?");
  id.Bind(1, userId);
  id.Step();
  const std::int64_t giftId = id.Int(0);
  transaction.Commit();
  return giftId;
}

Outcome<std::string> BonusRpcs::NotificationGift(const std::string& userId, std::optional<std::int64_t> asked) {
  Database::Transaction transaction(_db);
  // The oldest gift not yet paid; when the notification names its amount, the oldest of that amount.
  auto row = _db.Prepare("SELECT id, amount FROM gifts WHERE user_id = ? AND claimed = 0 ORDER BY id");
  row.Bind(1, userId);
  std::optional<std::pair<std::int64_t, std::int64_t>> gift;
  while (row.Step()) {
    // With unpaid gifts 7 (500 chips) and 8 (200 chips), a request for 200 skips 7 and takes 8.
    // Without a match nothing is paid and the balance is answered as it stands.
    if (asked && *asked != row.Int(1)) continue;
    gift = {row.Int(0), row.Int(1)};
    break;
  }
  if (gift) {
    _db.Prepare("UPDATE gifts SET claimed = 1 WHERE id = ? AND claimed = 0").Bind(1, gift->first).Run();
    // Paid only if this call made the claim; the gift's id is the ledger reference. A gift of zero
    // or less is still marked claimed but credits nothing.
    if (_db.Changes() == 1 && gift->second > 0) _bank.Credit(userId, gift->second, kGift, std::to_string(gift->first));
  }
  transaction.Commit();
  return Balance(userId);
}

}  // namespace Server
