#pragma once
// Store purchases on the server: the store stand-in issues a purchase token per purchase (and
// records who bought what); the verification RPCs credit a verified purchase once per token,
// whoever retries it, and answer a replay of an already credited token with the balance, so a
// client whose answer was lost is told the truth when it asks again.
//   google_verify_payment     a chip product: credits the catalogue's chips (reason "purchase")
//   google_verify_payment_ad  the ad removal: removes ads
//   buy_remove_ad             removes ads for a player who has a verified product that removes them
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Outcome.h"

namespace Server {

class Database;
class ChipBank;

class StorePurchases {
 public:
  static constexpr const char* kLedgerReason = "purchase";

  StorePurchases(Database& db, ChipBank& bank, bool voidEveryPurchase = false)
      : _db(db), _bank(bank), _voidEveryPurchase(voidEveryPurchase) {}

  // The store stand-in sold `productId` (a catalogue id) to `buyerId` (empty: unknown buyer).
  // Returns the purchase token.
  std::string RecordPurchase(const std::string& productId, const std::string& buyerId, std::int64_t now);

  Outcome<std::string> VerifyPayment(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> VerifyAdPayment(const std::string& userId, const std::optional<nlohmann::json>& payload);
  Outcome<std::string> BuyRemoveAd(const std::string& userId);

 private:
  enum class Verdict { Credited, AlreadyCredited, Refused };
  // Checks the token against the store's record and, the first time, claims it for `userId` and
  // applies the product (chips or ad removal), all in one transaction.
  Verdict Claim(const std::string& userId, const std::string& productId, const std::string& token, bool adRemoval);

  Database& _db;
  ChipBank& _bank;
  bool _voidEveryPurchase;
};

}  // namespace Server
