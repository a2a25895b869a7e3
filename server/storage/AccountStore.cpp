/*
 * Reads and writes the accounts and devices tables through prepared statements. Whole accounts
 * come from one column list and one row reader, so the different lookups fill an Account alike.
 * Single statements run under the database lock, while LoginDevice and LinkFacebook check and then
 * write inside a transaction, which rolls back when it is left without Commit. Chips are only read
 * here; the one grant, at sign-up, goes through ChipBank so that the ledger gets its row. A lock
 * or transaction is declared before the statements that use it, so those are reset before it ends.
 */
#include "storage/AccountStore.h"

#include <ctime>

#include "core/Crypto.h"
#include "storage/ChipBank.h"

namespace Server {

namespace {
// ReadAccount reads these by position, so a column added, removed or moved here needs the same
// change there: user_id is 0 and is_admin is 21.
constexpr const char* kColumns =
    "user_id, username, display_name, avatar_url, chips, wins, lost, total, facebook_id, push_id, create_time, "
    "last_time, daily_bonus, next_daily, remove_ad, last_buy_time, facebook_prize, campaign_stage, is_buyer, "
    "chat_ban, feedback_ban, is_admin";

std::string SelectAccounts(std::string_view rest) {
  std::string sql;
  sql.reserve(512);
  sql.append("SELECT ").append(kColumns).append(" FROM accounts ").append(rest);
  return sql;
}

Account ReadAccount(const Statement& s) {
  Account a;
  a.userId = s.Text(0);
  a.username = s.Text(1);
  a.displayName = s.Text(2);
  a.avatarUrl = s.Text(3);
  a.chips = s.Int(4);
  a.wins = static_cast<int>(s.Int(5));
  a.lost = static_cast<int>(s.Int(6));
  a.total = static_cast<int>(s.Int(7));
  a.facebookId = s.Text(8);
  a.pushId = s.Text(9);
  a.createTime = s.Int(10);
  a.lastTime = s.Int(11);
  a.dailyBonus = s.Int(12);
  a.nextDaily = s.Int(13);
  a.removeAd = s.Int(14) != 0;
  a.lastBuyTime = s.Int(15);
  a.facebookPrize = s.Int(16) != 0;
  a.campaignStage = static_cast<int>(s.Int(17));
  a.isBuyer = s.Int(18) != 0;
  a.chatBan = s.Int(19) != 0;
  a.feedbackBan = s.Int(20) != 0;
  a.isAdmin = s.Int(21) != 0;
  return a;
}
}  // namespace

AccountStore::AccountStore(Database& db, ChipBank& bank) : _db(db), _bank(bank) {
  // The tables are made by Schema, when the database opens.
}

// The remainder runs from 0 to 899999, so the number has six digits, from 100000 to 999999. The
// name is checked but not reserved; LoginDevice calls this inside the transaction that inserts it.
std::string AccountStore::FreeUsername() {
  for (;;) {
    std::string name = "Oyuncu" + std::to_string(100000 + Crypto::RandomU64() % 900000);
    auto s = _db.Prepare("SELECT 1 FROM accounts WHERE username = ?");
    s.Bind(1, name);
    if (!s.Step()) return name;
  }
}

// Finds or makes the account in a single transaction, so the account, its device row and its
// welcome chips are stored together or not at all. An existing account is returned as it is, with
// the given name and starting chips ignored.
std::optional<AccountStore::DeviceLogin> AccountStore::LoginDevice(const std::string& deviceId, bool create,
                                                                   const std::string& username,
                                                                   std::int64_t startingChips) {
  Database::Transaction transaction(_db);
  auto find = _db.Prepare("SELECT user_id FROM devices WHERE device_id = ?");
  find.Bind(1, deviceId);
  if (find.Step()) {
    std::string userId = find.Text(0);
    auto account = Find(userId);
    transaction.Commit();
    // A device row whose account is gone counts as no login, even when create is set.
    if (!account) return std::nullopt;
    return DeviceLogin{*account, false};
  }
  if (!create) return std::nullopt;

  std::string name = username;
  if (!name.empty()) {
    auto taken = _db.Prepare("SELECT 1 FROM accounts WHERE username = ?");
    taken.Bind(1, name);
    // A wanted name that is taken is no error: it is cleared and a generated one steps in, as for
    // an empty name.
    if (taken.Step()) name.clear();
  }
  if (name.empty()) name = FreeUsername();
  const std::string userId = Crypto::RandomUuid();
  const std::int64_t now = std::time(nullptr);
  auto insert = _db.Prepare(
      "INSERT INTO accounts (user_id, username, display_name, create_time, last_time) VALUES (?, ?, ?, ?, ?)");
  insert.Bind(1, userId).Bind(2, name).Bind(3, name).Bind(4, now).Bind(5, now).Run();
  auto device = _db.Prepare("INSERT INTO devices (device_id, user_id) VALUES (?, ?)");
  device.Bind(1, deviceId).Bind(2, userId).Run();
  // Comes after the account insert because ChipBank can only move chips of an existing row. Its
  // own transaction becomes a savepoint inside this one.
  if (startingChips > 0) _bank.Credit(userId, startingChips, "welcome", userId);
  // Read back after the credit so that the answer shows the new balance.
  auto account = Find(userId);
  transaction.Commit();
  return DeviceLogin{*account, true};
}

std::optional<Account> AccountStore::Find(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare(SelectAccounts("WHERE user_id = ?"));
  s.Bind(1, userId);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::optional<Account> AccountStore::FindByFacebookId(const std::string& facebookId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare(SelectAccounts("WHERE facebook_id = ?"));
  s.Bind(1, facebookId);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

std::optional<Account> AccountStore::FindByPushId(const std::string& pushId) {
  if (pushId.empty()) return std::nullopt;
  auto lock = _db.Lock();
  // Should several accounts hold the same push id, the one created first is taken.
  auto s = _db.Prepare(SelectAccounts("WHERE push_id = ? ORDER BY create_time LIMIT 1"));
  s.Bind(1, pushId);
  if (!s.Step()) return std::nullopt;
  return ReadAccount(s);
}

// Runs one lookup per id and keeps the given order. Unknown ids are left out, so a result's
// position need not match the position in userIds.
std::vector<Account> AccountStore::FindMany(const std::vector<std::string>& userIds) {
  std::vector<Account> accounts;
  for (const auto& id : userIds)
    if (auto a = Find(id)) accounts.push_back(std::move(*a));
  return accounts;
}

bool AccountStore::Exists(const std::string& userId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT 1 FROM accounts WHERE user_id = ?");
  s.Bind(1, userId);
  return s.Step();
}

void AccountStore::SetDisplayName(const std::string& userId, const std::string& name) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET display_name = ? WHERE user_id = ?").Bind(1, name).Bind(2, userId).Run();
}

void AccountStore::SetAvatarUrl(const std::string& userId, const std::string& url) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET avatar_url = ? WHERE user_id = ?").Bind(1, url).Bind(2, userId).Run();
}

void AccountStore::SetPushId(const std::string& userId, const std::string& pushId) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET push_id = ? WHERE user_id = ?").Bind(1, pushId).Bind(2, userId).Run();
}

void AccountStore::TouchLastTime(const std::string& userId) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET last_time = ? WHERE user_id = ?")
      .Bind(1, static_cast<std::int64_t>(std::time(nullptr)))
      .Bind(2, userId)
      .Run();
}

bool AccountStore::LinkFacebook(const std::string& userId, const std::string& facebookId) {
  Database::Transaction transaction(_db);
  auto owner = _db.Prepare("SELECT user_id FROM accounts WHERE facebook_id = ?");
  owner.Bind(1, facebookId);
  // Linking an id again to the account that already has it passes; only another owner stops it,
  // before anything is written.
  if (owner.Step() && owner.Text(0) != userId) return false;
  _db.Prepare("UPDATE accounts SET facebook_id = ? WHERE user_id = ?").Bind(1, facebookId).Bind(2, userId).Run();
  transaction.Commit();
  return true;
}

void AccountStore::UnlinkFacebook(const std::string& userId) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET facebook_id = NULL WHERE user_id = ?").Bind(1, userId).Run();
}

void AccountStore::AttachDevice(const std::string& deviceId, const std::string& userId) {
  auto lock = _db.Lock();
  _db.Prepare("INSERT INTO devices (device_id, user_id) VALUES (?, ?) "
              "ON CONFLICT(device_id) DO UPDATE SET user_id = excluded.user_id")
      .Bind(1, deviceId)
      .Bind(2, userId)
      .Run();
}

std::optional<std::string> AccountStore::DeviceOwner(const std::string& deviceId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT user_id FROM devices WHERE device_id = ?");
  s.Bind(1, deviceId);
  if (!s.Step()) return std::nullopt;
  return s.Text(0);
}

void AccountStore::SetFacebookPrize(const std::string& userId) {
  auto lock = _db.Lock();
  _db.Prepare("UPDATE accounts SET facebook_prize = 1 WHERE user_id = ?").Bind(1, userId).Run();
}

std::vector<Account> AccountStore::TopByChips(int limit) {
  auto lock = _db.Lock();
  // The user_id breaks ties, so equal balances keep the same order from call to call.
  auto s = _db.Prepare(SelectAccounts("ORDER BY chips DESC, user_id LIMIT ?"));
  s.Bind(1, limit);
  std::vector<Account> accounts;
  while (s.Step()) accounts.push_back(ReadAccount(s));
  return accounts;
}

}  // namespace Server
