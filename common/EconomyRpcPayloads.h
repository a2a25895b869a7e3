#pragma once
// The payloads and answers of the economy RPCs the client calls (Protocol::Rpc: buy_chips, spin,
// get_next_daily_bonus, google_verify_payment*, buy_remove_ad, facebookPrize, fiveStarPrize).
// The server reads and writes the same keys (it serves buy_chips and fiveStarPrize in
// server/rpc/ChipCredits).
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

struct EconomyKey {
  static constexpr const char* kChip = "chip";      // a balance (answers), a credit (buy_chips)
  static constexpr const char* kReason = "reason";  // buy_chips
  static constexpr const char* kChips = "chips";    // spin: the prize asked for
  static constexpr const char* kMult = "mult";      // spin answer
  static constexpr const char* kBonus = "bonus";    // get_next_daily_bonus answer
  static constexpr const char* kNextDaily = "next_daily";
  static constexpr const char* kSuccess = "success";  // payment verification answers
  static constexpr const char* kCoin = "coin";
  static constexpr const char* kOk = "ok";  // buy_remove_ad answer: {"ok": "ok"}
  static constexpr const char* kCoinAmount = "coin_amount";
  static constexpr const char* kPrize = "prize";  // a push notification's additional data
  static constexpr const char* kPurpose = "purpose";  // buy_chips: which ad watch, beside the reason
};

// buy_chips: the reasons a client names (the server's ledger names each credit itself).
struct ChipReason {
  static constexpr const char* kAdWatched = "Ad Watched";
  static constexpr const char* kDailyBonusWatched = "Daily Bonus Watched";
  static constexpr const char* kNotification = "Notification";
};

// buy_chips: an ad watch that is not the ad button's prize says so in "purpose" (its reason stays
// "Ad Watched"): the last-chance refund after a lost match.
struct ChipPurpose {
  static constexpr const char* kLastChance = "last_chance";
};

// buy_chips: the credit the client asks for (as decimal text) and why. The server decides the
// amount: `chip` is at most a request.
struct BuyChipsPayload {
  std::string chip;
  std::string reason;
  std::optional<std::string> purpose;  // written only when given
  nlohmann::ordered_json Write() const;
  // Strict (the server): "chip" a number or decimal text, "reason" a text, "purpose" a text
  // when present; nothing when any of them is malformed or missing.
  static std::optional<BuyChipsPayload> ReadStrict(const nlohmann::json& body);
  // What buy_chips dispatches on: the purpose when given, else the reason.
  const std::string& Purpose() const { return purpose ? *purpose : reason; }
  bool operator==(const BuyChipsPayload&) const = default;
};

// The answer of buy_chips, fiveStarPrize and facebookPrize: the player's balance afterwards
// ({"chip": 0} from a one-time prize already given).
struct ChipBalance {
  std::int64_t chip = 0;
  nlohmann::ordered_json Write() const;
  static ChipBalance Read(const nlohmann::json& body);  // tolerant (the client)
  bool operator==(const ChipBalance&) const = default;
};

// spin: the stake the player puts on the wheel.
struct SpinPayload {
  std::string chips;
  nlohmann::ordered_json Write() const;
  // Strict (the server): the stake, a number or a decimal text; nothing when it is neither.
  static std::optional<std::int64_t> ReadStakeStrict(const nlohmann::json& body);
};

// google_verify_payment and google_verify_payment_ad: the purchase to verify.
struct PaymentVerification {
  std::string productId;
  std::string packageName;
  std::string purchaseToken;
  std::optional<std::int64_t> coinAmount;  // google_verify_payment only, as decimal text
  nlohmann::ordered_json Write() const;
};

}  // namespace Wire
