/*
 * Keeps the menu's room chooser in step with the player's chips by listening to three bus events.
 * Each handler asks TableManager for the suitable room and does nothing when there is none. A
 * changed user record rewrites the texts and sets the carousel's first view, while the two refusal
 * events scroll smoothly to the room. A room's Id serves both as the index given to GetTable and
 * as the carousel position, so these numberings must stay the same.
 */
#include "lobby/RoomSelectWidget.h"

#include "core/events/InsufficientChipEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "core/utils/ChipUtils.h"
#include "lobby/Carousel.h"
#include "lobby/MenuRoomDetail.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Text.h"

void RoomSelectWidget::OnEnable() {
  EventBus::Instance().Subscribe(this, &RoomSelectWidget::UpdateUserModelFlow);
  EventBus::Instance().Subscribe(this, &RoomSelectWidget::InsufficientChipEventFlow);
  EventBus::Instance().Subscribe(this, &RoomSelectWidget::YouAreTooGoodPopupEventFlow);
}

void RoomSelectWidget::SetRoomNameAndFee(int index) {
  auto room = TableManager::GetTable(index);
  if (!room) return;
  if (prize) prize->text = MenuRoomDetail::PRIZE_PREFIX + formatString(room->Prize());
  if (fee) fee->text = MenuRoomDetail::FEE_PREFIX + formatString(room->Bet());
}

std::string RoomSelectWidget::formatString(std::int64_t chip) { return Utils::ChipUtils::FormatGrouped(chip); }

void RoomSelectWidget::UpdateUserModelFlow(const UpdateUserModel&) {
  auto suitable = TableManager::GetSuitable();
  if (!suitable) return;
  SetRoomNameAndFee(suitable->Id());
  if (carousel) carousel->SetFirstView(suitable->Id());
}

void RoomSelectWidget::InsufficientChipEventFlow(const InsufficientChipEvent&) {
  auto suitable = TableManager::GetSuitable();
  // Only the carousel is moved here; this handler does not write the prize and fee texts itself.
  if (suitable && carousel) carousel->GoToIndexSmooth(suitable->Id());
}

void RoomSelectWidget::YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent&) {
  auto suitable = TableManager::GetSuitable();
  if (suitable && carousel) carousel->GoToIndexSmooth(suitable->Id());
}
