/*
 * Issues purchase tokens and turns each into chips or ad removal at most once. A sale becomes a
 * row in store_purchases; both verification calls pass through Claim, which checks that row, marks
 * it claimed and updates the account inside one transaction. BuyRemoveAd works from rows already
 * claimed, so it has something to find only after a verification succeeded.
 */
#include "economy/StorePurchases.h"

#include <ctime>
#include <iostream>

#include "StorePayloads.h"
#include "core/Crypto.h"
#include "core/JsonFields.h"
#include "economy/StoreCatalogue.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"

namespace Server {

namespace {
// A purchase token in a server log line: enough to find it, not enough to use it.
std::string Redacted(const std::string& token) {
  // A token of four characters or fewer would be shown whole by its last four, so it is masked
  // entirely.
  return token.size() <= 4 ? std::string("***") : "***" + token.substr(token.size() - 4);
}
}  // namespace

std::string StorePurchases::RecordPurchase(const std::string& productId, const std::string& buyerId,
                                           std::int64_t now) {
  const std::string token = Crypto::RandomHex(20);
  auto lock = _db.Lock();
  auto insert = _db.Prepare(
      "INSERT INTO store_purchases (purchase_token, product_id, time, buyer_id, voided) VALUES (?, ?, ?, ?, ?)");
  insert.Bind(1, token).Bind(2, productId).Bind(3, now);
  // An unknown buyer is stored as NULL, not as empty text: Claim compares the buyer only when the
  // column is not NULL.
  if (buyerId.empty()) insert.BindNull(4);
  else insert.Bind(4, buyerId);
  insert.Bind(5, _voidEveryPurchase).Run();
  return token;
}

StorePurchases::Verdict StorePurchases::Claim(const std::string& userId, const std::string& productId,
                                              const std::string& token, bool adRemoval) {
  const StoreProductInfo* product = StoreCatalogue::Find(productId);
  // Each verification call accepts its own sort of product only: remove_ad sent as a chip purchase
  // is refused, and so is a chip product sent as ad removal.
  if (!product || product->isAdRemoval != adRemoval) return Verdict::Refused;
  Database::Transaction transaction(_db);
  auto row = _db.Prepare(
      "SELECT product_id, buyer_id, claimed_by, voided FROM store_purchases WHERE purchase_token = ?");
  row.Bind(1, token);
  if (!row.Step()) return Verdict::Refused;  // not a purchase of this store
  const std::string soldProduct = row.Text(0);
  const std::optional<std::string> buyer = row.IsNull(1) ? std::nullopt : std::optional(row.Text(1));
  const std::optional<std::string> claimedBy = row.IsNull(2) ? std::nullopt : std::optional(row.Text(2));
  const bool voided = row.Int(3) != 0;
  if (soldProduct != productId || voided) return Verdict::Refused;
  if (buyer && *buyer != userId) return Verdict::Refused;
  // Reached only after the product, void and buyer checks, so a replay has to pass them again
  // before it counts as credited.
  if (claimedBy) return *claimedBy == userId ? Verdict::AlreadyCredited : Verdict::Refused;
  const std::int64_t now = std::time(nullptr);
  // Only the claim that takes the token from unclaimed applies it: on a database shared by
  // several servers another one may have got there between the read and this update.
  _db.Prepare("UPDATE store_purchases SET claimed_by = ?, claim_time = ? WHERE purchase_token = ? AND claimed_by IS NULL")
      .Bind(1, userId)
      .Bind(2, now)
      .Bind(3, token)
      .Run();
  // Losing the race is a refusal even when the winner was the same user's other request; asking
  // again then finds claimed_by set and gets AlreadyCredited.
  if (_db.Changes() != 1) return Verdict::Refused;
  if (adRemoval) {
    _db.Prepare("UPDATE accounts SET remove_ad = 1, is_buyer = 1, last_buy_time = ? WHERE user_id = ?")
        .Bind(1, now)
        .Bind(2, userId)
        .Run();
  } else {
    // Returning here skips the commit, so the claim made above is not committed without its chips.
    if (!_bank.Credit(userId, product->chips, kLedgerReason, token)) return Verdict::Refused;
    // remove_ad stays untouched even if the product removes ads; BuyRemoveAd sets it when the
    // player asks.
    _db.Prepare("UPDATE accounts SET is_buyer = 1, last_buy_time = ? WHERE user_id = ?").Bind(1, now).Bind(2, userId).Run();
  }
  transaction.Commit();
  return Verdict::Credited;
}

Outcome<std::string> StorePurchases::VerifyPayment(const std::string& userId, const std::optional<nlohmann::json>& payload) {
  auto request = payload ? Wire::ReadPaymentVerification(*payload) : std::nullopt;
  if (!request) return WireError::BadInput("\"product_id\" and \"purchase_token\" texts are needed");
  const Verdict verdict = Claim(userId, request->productId, request->purchaseToken, false);
  std::cerr << "purchase " << request->productId << " token " << Redacted(request->purchaseToken) << " by " << userId
            << (verdict == Verdict::Credited ? ": credited" : verdict == Verdict::AlreadyCredited ? ": credited before" : ": refused")
            << std::endl;
  // A refusal is a normal answer with a false flag, not a WireError, and it carries the balance
  // too. The balance is read after Claim, so it includes a fresh credit.
  Wire::PaymentVerified answer{verdict != Verdict::Refused, _bank.Balance(userId)};
  return JsonFields::Dump(answer.Write());
}

Outcome<std::string> StorePurchases::VerifyAdPayment(const std::string& userId, const std::optional<nlohmann::json>& payload) {
  auto request = payload ? Wire::ReadPaymentVerification(*payload) : std::nullopt;
  if (!request) return WireError::BadInput("\"product_id\" and \"purchase_token\" texts are needed");
  const Verdict verdict = Claim(userId, request->productId, request->purchaseToken, true);
  return JsonFields::Dump(Wire::AdPaymentVerified{verdict != Verdict::Refused}.Write());
}

Outcome<std::string> StorePurchases::BuyRemoveAd(const std::string& userId) {
  auto lock = _db.Lock();
  bool entitled = false;
  auto claimed = _db.Prepare("SELECT product_id FROM store_purchases WHERE claimed_by = ?");
  claimed.Bind(1, userId);
  while (claimed.Step()) {
    const StoreProductInfo* product = StoreCatalogue::Find(claimed.Text(0));
    // One matching product is enough: a claimed coin225k entitles the player, coin50k does not. An
    // id the catalogue no longer knows is passed over.
    if (product && product->removesAds) entitled = true;
  }
  if (entitled) _db.Prepare("UPDATE accounts SET remove_ad = 1 WHERE user_id = ?").Bind(1, userId).Run();
  return JsonFields::Dump(Wire::RemoveAdAnswer{entitled ? Wire::RemoveAdAnswer::kEntitled : ""}.Write());
}

}  // namespace Server
