/*
 * Converts the wheel and daily bonus answers to and from JSON; each Read fills its struct by
 * position, so its values must follow the declared field order.
 */
#include "WheelMessages.h"

#include "EconomyRpcPayloads.h"
#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

using nlohmann::json;
using K = EconomyKey;
namespace T = Tolerant;

json SpinAnswer::Write() const { return {{K::kChip, chip}, {K::kMult, mult}}; }

SpinAnswer SpinAnswer::Read(const json& j) { return {T::Int64(j, K::kChip), T::Int(j, K::kMult)}; }

json DailyBonusAnswer::Write() const { return {{K::kBonus, bonus}, {K::kNextDaily, nextDaily}}; }

DailyBonusAnswer DailyBonusAnswer::Read(const json& j) { return {T::Int64(j, K::kBonus), T::Int64(j, K::kNextDaily)}; }

}  // namespace Wire
