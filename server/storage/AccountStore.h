#pragma once
// Accounts and the devices that sign in to them.
#include <optional>
#include <string>
#include <vector>

#include "storage/Account.h"
#include "storage/Database.h"

namespace Server {

class ChipBank;

class AccountStore {
 public:
  AccountStore(Database& db, ChipBank& bank);

  struct DeviceLogin {
    Account account;
    bool created = false;
  };
  // The account of a device; a new one (with the starting chips, through the ledger) when
  // `create` is set and the device is unknown. Nothing when unknown and `create` is false.
  std::optional<DeviceLogin> LoginDevice(const std::string& deviceId, bool create, const std::string& username,
                                         std::int64_t startingChips);
  std::optional<Account> Find(const std::string& userId);
  // The account that registered this push id (none for an empty id).
  std::optional<Account> FindByPushId(const std::string& pushId);
  std::optional<Account> FindByFacebookId(const std::string& facebookId);
  std::vector<Account> FindMany(const std::vector<std::string>& userIds);
  bool Exists(const std::string& userId);

  void SetDisplayName(const std::string& userId, const std::string& name);
  void SetAvatarUrl(const std::string& userId, const std::string& url);
  void SetPushId(const std::string& userId, const std::string& pushId);
  void TouchLastTime(const std::string& userId);
  // False when the social id belongs to another account.
  bool LinkFacebook(const std::string& userId, const std::string& facebookId);
  void UnlinkFacebook(const std::string& userId);
  // Moves a device to another account (the social account proves the owner).
  void AttachDevice(const std::string& deviceId, const std::string& userId);
  // The account a device signs in to, when the device is known.
  std::optional<std::string> DeviceOwner(const std::string& deviceId);
  // Marks the one-time social sign-in prize as paid.
  void SetFacebookPrize(const std::string& userId);
  // Best chips first.
  std::vector<Account> TopByChips(int limit);

 private:
  std::string FreeUsername();

  Database& _db;
  ChipBank& _bank;
};

}  // namespace Server
