/*
 * Writes a room's prize and its bet, shown as the entry fee, as grouped numbers behind fixed
 * prefixes.
 */
#include "lobby/MenuRoomDetail.h"

#include "core/utils/ChipUtils.h"
#include "platform/scene/Text.h"

void MenuRoomDetail::SetTexts(const Models::Table& table) {
  if (prize) prize->text = PRIZE_PREFIX + Utils::ChipUtils::FormatGrouped(table.Prize());
  if (fee) fee->text = FEE_PREFIX + Utils::ChipUtils::FormatGrouped(table.Bet());
}
