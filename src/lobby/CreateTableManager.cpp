/*
 * Runs the dialog where a player picks the stake and points of a new table and sends them to the
 * lobby network. The slider holds the stake, whether dragged or typed on the shared keyboard,
 * which Update polls for its result. The point label holds the points, and CreateTable reads both
 * widgets back. Show and Close each reset the slider to the room's minimum, so the stake has to be
 * read before closing.
 */
#include "lobby/CreateTableManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/utils/ChipUtils.h"
#include "lobby/ILobbyNetwork.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Text.h"
#include "platform/services/PlatformServices.h"
#include "screens/LoadingWidgetManager.h"

namespace {

// Buttons the scene leaves out are skipped.
void Bind(Button* button, std::function<void()> action) {
  if (button) button->onClick.AddListener(std::move(action));
}

}  // namespace

void CreateTableManager::Start() {
  Bind(leftButton, [this] { ClickLeft(); });
  Bind(rightButton, [this] { ClickRight(); });
  Bind(close, [this] { Close(); });
  Bind(create, [this] { CreateTable(); });
  Bind(keyboardIcon, [this] { OpenKeyboard(); });
  if (betSlider) betSlider->onValueChanged.AddListener([this](float value) { BetChanged(value); });
}

IKeyboard& CreateTableManager::Keyboard() const { return keyboard ? *keyboard : PlatformServices::Keyboard(); }

void CreateTableManager::Show() {
  PrepareItems();
  if (area) area->SetActive(true);
}

void CreateTableManager::Close() {
  PrepareItems();
  if (area) area->SetActive(false);
}

void CreateTableManager::PrepareItems() {
  const auto& room = TableManager::CurrentRoom();
  if (room && betSlider) {
    std::int64_t chips = UserModelManager::Chips();
    // The last room is capped only by the player's chips. Elsewhere the lower limit wins: a room
    // maximum of 10000 with 7500 chips gives 7500.
    _maxBet = TableManager::IsLastRoom(room->Id()) ? chips : std::min(room->MaxEntrance(), chips);
    betSlider->wholeNumbers = true;
    betSlider->maxValue = static_cast<float>(_maxBet);
    betSlider->minValue = static_cast<float>(room->MinEntrance());
    // The limits are set first, so the starting value falls into the new room's range and not the
    // previous one's.
    betSlider->SetValue(static_cast<float>(room->MinEntrance()));
    // The value may not have changed (no notification): the text follows it either way.
    BetChanged(betSlider->value());
  }
  SetPointText();
}

void CreateTableManager::ClickLeft() {
  --_pointIndex;
  SetPointText();
}

void CreateTableManager::ClickRight() {
  ++_pointIndex;
  SetPointText();
}

// Wraps the index that the arrow buttons moved by one: with three entries, -1 becomes 2 and 3
// becomes 0. The list must not be empty, since the remainder divides by its size.
void CreateTableManager::SetPointText() {
  int count = static_cast<int>(_points.size());
  if (_pointIndex < 0) _pointIndex = count - 1;
  _pointIndex %= count;
  if (pointText) pointText->text = _points[_pointIndex];
}

void CreateTableManager::BetChanged(float value) {
  if (betText) betText->text = Utils::ChipUtils::FormatChip(std::llround(value));
}

void CreateTableManager::OpenKeyboard() {
  IKeyboard& pad = Keyboard();
  // The keyboard is shared, so an entry still open is ended before this dialog starts its own.
  if (pad.IsVisible()) pad.Cancel();
  _isFinished = false;
  pad.Open("", true, kKeyboardLimit);
  _keyboard = &pad;
}

void CreateTableManager::Update() {
  if (!_keyboard || _isFinished) return;
  if (_keyboard->Done()) {
    // Set before the text is taken, so one entry is applied once.
    _isFinished = true;
    TakeTypedStake(_keyboard->Text());
  } else if (_keyboard->GetStatus() != IKeyboard::Status::Visible) {
    // Cancelled or closed: a later entry on the shared keyboard is not this dialog's.
    _isFinished = true;
  }
}

void CreateTableManager::TakeTypedStake(const std::string& typed) {
  const auto& room = TableManager::CurrentRoom();
  if (!room || !betSlider) return;
  std::int64_t stake = 0;
  auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), stake);
  // The whole text must be a number: "12a" or an empty entry leaves the slider alone. An
  // overflowing number still passes, because its digits are consumed to the end.
  if (typed.empty() || end != typed.data() + typed.size() || error == std::errc::invalid_argument) return;
  // Thirty digits do not fit: that many is more than anyone has.
  if (error == std::errc::result_out_of_range) stake = std::numeric_limits<std::int64_t>::max();
  stake = std::min(stake, UserModelManager::Chips());
  // With a range of 500 to 2000 and 1500 chips, typing 50 gives 500 and typing 9000 gives 1500.
  // The inner max keeps the upper bound from falling below the lower, which clamp requires.
  stake = std::clamp(stake, room->MinEntrance(), std::max(room->MinEntrance(), room->MaxEntrance()));
  betSlider->SetValue(static_cast<float>(stake));
  // Read back from the slider so that the text shows the value it really holds.
  BetChanged(betSlider->value());
}

void CreateTableManager::CreateTable() {
  // Taken before Close resets the slider. A limit of 16777219 is held as 16777220 in a float, and
  // the check below brings it back to 16777219.
  std::int64_t bet = betSlider ? std::llround(betSlider->value()) : 0;
  // The slider's float rounds amounts above 2^24; the stake never exceeds what it offered.
  if (betSlider && bet > _maxBet && _maxBet >= std::llround(betSlider->minValue)) bet = _maxBet;
  int points = 0;
  // Points stay 0 when the label does not begin with a number.
  if (pointText) std::from_chars(pointText->text.data(), pointText->text.data() + pointText->text.size(), points);
  Close();
  // The overlay goes up before the call: a refusal (too few chips) hides it again at once.
  EventBus::Instance().Post(LoadingEvent(true, LoadingWidgetManager::DEFAULT_TEXT));
  if (nm) nm->CreateMatch(TableManager::CurrentRoomId(), bet, points, false);
}
