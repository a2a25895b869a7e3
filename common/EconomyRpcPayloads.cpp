/*
 * Writes the economy RPC bodies in a fixed key order and reads them in two ways: strictly for
 * requests, where malformed input gives nullopt, and tolerantly for the balance answer. Amounts
 * travel as decimal text in the requests and as a number in ChipBalance.
 */
#include "EconomyRpcPayloads.h"

#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

nlohmann::ordered_json BuyChipsPayload::Write() const {
  nlohmann::ordered_json body = {{EconomyKey::kChip, chip}, {EconomyKey::kReason, reason}};
  if (purpose) body[EconomyKey::kPurpose] = *purpose;
  return body;
}

std::optional<BuyChipsPayload> BuyChipsPayload::ReadStrict(const nlohmann::json& body) {
  auto chip = Strict::Integer(body, EconomyKey::kChip);
  auto reason = Strict::String(body, EconomyKey::kReason);
  if (!chip || !reason) return std::nullopt;
  // Both optionals are known to be set here. The parsed number is turned back into text, so 500
  // and "500" both give the chip "500".
  BuyChipsPayload payload{std::to_string(*chip), *reason, std::nullopt};
  if (Strict::Given(body, EconomyKey::kPurpose)) {
    payload.purpose = Strict::String(body, EconomyKey::kPurpose);
    // A malformed purpose rejects the whole payload; if it were dropped, Purpose() would fall back
    // to the reason.
    if (!payload.purpose) return std::nullopt;
  }
  return payload;
}

nlohmann::ordered_json ChipBalance::Write() const { return {{EconomyKey::kChip, chip}}; }

ChipBalance ChipBalance::Read(const nlohmann::json& body) { return {Tolerant::Int64(body, EconomyKey::kChip)}; }

nlohmann::ordered_json SpinPayload::Write() const { return {{EconomyKey::kChips, chips}}; }

std::optional<std::int64_t> SpinPayload::ReadStakeStrict(const nlohmann::json& body) {
  return Strict::Integer(body, EconomyKey::kChips);
}

nlohmann::ordered_json PaymentVerification::Write() const {
  nlohmann::ordered_json body = {{"product_id", productId},
                                 {"package_name", packageName},
                                 {"purchase_token", purchaseToken},
                                 {"is_subscription", "false"}};
  if (coinAmount) body[EconomyKey::kCoinAmount] = std::to_string(*coinAmount);
  return body;
}

}  // namespace Wire
