/*
 * Fills one slot of the open-tables screen and turns its seat presses into server calls. Each
 * Initialize overload rewrites the stake, target score and game id together with the labels and
 * rebinds the seats, so a slot can switch between an empty and an occupied table at each refresh.
 * CreateGame and JoinGame read those fields when pressed, so they act on the latest Initialize.
 */
#include "lobby/LobbyTableView.h"

#include "core/events/LoadingEvent.h"
#include "core/utils/ChipUtils.h"
#include "lobby/ILobbyNetwork.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "screens/LoadingWidgetManager.h"

namespace {

void SetShown(Component* element, bool shown) {
  if (element && element->gameObject()) element->gameObject()->SetActive(shown);
}

// The seat does this one thing from now on: listeners of the slot's previous use go.
void Rebind(Button* seat, std::function<void()> action) {
  if (!seat) return;
  // Slots are initialized again with each list answer; without this the listeners would pile up
  // and one press would create or join several times.
  seat->onClick.RemoveAllListeners();
  seat->onClick.AddListener(std::move(action));
}

}  // namespace

// Stakes rise evenly with the slot number. For a room of 1000 to 5000 the step is 400, so slot 0
// offers 1000 and slot 9 offers 4600. The last room takes its step from the minimum instead: with
// 1000 the step is 900 and slot 9 offers 9100. Integer division drops remainders, and without a
// current room the stake is 0.
std::int64_t LobbyTableView::SlotStake(int id) {
  const auto& room = TableManager::CurrentRoom();
  if (!room) return 0;
  std::int64_t min = room->MinEntrance();
  std::int64_t max = room->MaxEntrance();
  std::int64_t step = TableManager::IsLastRoom(room->Id()) ? 9 * min / 10 : (max - min) / 10;
  return min + static_cast<std::int64_t>(id) * step;
}

void LobbyTableView::Initialize(int id) {
  std::int64_t stake = SlotStake(id);
  SetShown(username, false);
  // No address: the default picture, and a download for the slot's earlier player never lands.
  if (getImage && pp) getImage("", pp);
  SetShown(sitButtonLeft, true);
  Rebind(sitButtonLeft, [this] { CreateGame(); });
  Rebind(sitButtonRight, [this] { CreateGame(); });
  _gameId.clear();
  _betParam = stake;
  if (bet) bet->text = Utils::ChipUtils::FormatChip(stake);
  _gamePoints = kDefaultPoints;
  if (points) points->text = POINTS_PREFIX + std::to_string(kDefaultPoints);
}

void LobbyTableView::Initialize(const Models::TableViewModel& model) {
  SetShown(pp, true);
  SetShown(username, true);
  _gameId = model.Id;
  SetShown(sitButtonLeft, false);
  if (username) username->text = model.Name;
  if (getImage && pp) getImage(model.PpUrl, pp);
  if (bet) bet->text = std::to_string(model.Bet);
  _betParam = model.Bet;
  Rebind(sitButtonRight, [this] { JoinGame(); });
  _gamePoints = model.Points;
  if (points) points->text = POINTS_PREFIX + std::to_string(model.Points);
}

void LobbyTableView::CreateGame() {
  EventBus::Instance().Post(LoadingEvent(true, LoadingWidgetManager::DEFAULT_TEXT));
  if (nm) nm->CreateMatch(TableManager::CurrentRoomId(), _betParam, _gamePoints, false);
}

void LobbyTableView::JoinGame() {
  EventBus::Instance().Post(LoadingEvent(true, LoadingWidgetManager::DEFAULT_TEXT));
  if (nm) nm->JoinGame(_gameId, _betParam);
}
