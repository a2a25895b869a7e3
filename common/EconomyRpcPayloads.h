#pragma once
// The payloads and answers of the economy RPCs the client calls (Protocol::Rpc: buy_chips, spin,
// get_next_daily_bonus, google_verify_payment*, buy_remove_ad, facebookPrize, fiveStarPrize).
// The local server does not serve them yet; the keys are written down here so that it will
// read and write the same ones.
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
};

// buy_chips: a credit the client was granted (as decimal text) and why.
struct BuyChipsPayload {
  std::string chip;
  std::string reason;
  nlohmann::ordered_json Write() const;
};

// spin: the prize the wheel stopped on.
struct SpinPayload {
  std::string chips;
  nlohmann::ordered_json Write() const;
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
