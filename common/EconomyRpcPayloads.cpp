#include "EconomyRpcPayloads.h"

namespace Wire {

nlohmann::ordered_json BuyChipsPayload::Write() const { return {{EconomyKey::kChip, chip}, {EconomyKey::kReason, reason}}; }

nlohmann::ordered_json SpinPayload::Write() const { return {{EconomyKey::kChips, chips}}; }

nlohmann::ordered_json PaymentVerification::Write() const {
  nlohmann::ordered_json body = {{"product_id", productId},
                                 {"package_name", packageName},
                                 {"purchase_token", purchaseToken},
                                 {"is_subscription", "false"}};
  if (coinAmount) body[EconomyKey::kCoinAmount] = std::to_string(*coinAmount);
  return body;
}

}  // namespace Wire
