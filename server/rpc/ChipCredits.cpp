/*
 * Serves buy_chips by checking the payload, finding its purpose in a table and calling that
 * purpose's credit function, whose returned balance becomes the answer. The daily-bonus share and
 * the gift are passed on to BonusRpcs. The rating prize stands apart from the table and is paid
 * straight through the bank.
 */
#include "rpc/ChipCredits.h"

#include <ctime>
#include <string_view>

#include "EconomyRpcPayloads.h"
#include "ServerConfig.h"
#include "WireStrict.h"
#include "rpc/BonusRpcs.h"
#include "storage/ChipBank.h"

namespace Server {

namespace {

// buy_chips's dispatch: the payload's purpose (its "purpose", else its "reason") and the credit
// that serves it. A purpose not listed is refused as bad input.
struct PurposeRoute {
  std::string_view purpose;
  // A plain function pointer to a static member, hence the ChipCredits passed as first argument.
  ChipCredits::Purpose credit;
};

const PurposeRoute kPurposes[] = {
    {Wire::ChipReason::kAdWatched, &ChipCredits::AdPrize},
    {Wire::ChipPurpose::kLastChance, &ChipCredits::LastChance},
    {Wire::ChipReason::kDailyBonusWatched, &ChipCredits::DailyBonusShare},
    {Wire::ChipReason::kNotification, &ChipCredits::Gift},
};

std::string BalanceAnswer(std::int64_t chip) { return Wire::Strict::Dump(Wire::ChipBalance{chip}.Write()); }

}  // namespace

ChipCredits::ChipCredits(const ServerConfig& config, ChipBank& bank, Database& db, BonusRpcs& bonus)
    : _config(config), _bank(bank), _db(db), _bonus(bonus), _now([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

Outcome<std::string> ChipCredits::BuyChips(const std::string& userId, const std::optional<nlohmann::json>& payload) {
  if (!payload) return WireError::BadInput("buy_chips needs \"chip\" and \"reason\"");
  auto request = Wire::BuyChipsPayload::ReadStrict(*payload);
  if (!request) return WireError::BadInput("\"chip\" must be a number and \"reason\" a text");
  for (const auto& route : kPurposes) {
    if (route.purpose != request->Purpose()) continue;
    // The request carries "chip" as text, so it is converted here: "200" is passed on as 200.
    return BalanceAnswer(route.credit(*this, userId, std::stoll(request->chip)));
  }
  return WireError::BadInput("no credit for \"" + request->Purpose() + "\"");
}

std::int64_t ChipCredits::DailyBonusShare(ChipCredits& credits, const std::string& userId, std::int64_t requested) {
  // The outcome is dropped on purpose of the Purpose signature, which has room for a balance only;
  // a refusal therefore shows as an unchanged balance.
  credits._bonus.DailyBonusShare(userId, requested);
  return credits._bank.Balance(userId);
}

std::int64_t ChipCredits::Gift(ChipCredits& credits, const std::string& userId, std::int64_t requested) {
  credits._bonus.NotificationGift(userId, requested);
  return credits._bank.Balance(userId);
}

Outcome<std::string> ChipCredits::FiveStarPrize(const std::string& userId) {
  // The account's user id is the reference: the unique ledger reference pays it once.
  if (!_bank.Credit(userId, kFiveStarPrize, kFiveStarReason, userId)) return BalanceAnswer(0);
  return BalanceAnswer(_bank.Balance(userId));
}

}  // namespace Server
