/*
 * Draws one friend and turns a press of the button into an event. Initialize stores the friend and
 * wires the button, SetState picks a status label with the button hidden, and SwitchForInviteList
 * then trades the label for the button when the friend can be invited. SendInvite changes only the
 * row's look and posts to the bus; sending the message is left to the listener.
 */
#include "social/InviteFriendRow.h"

#include <charconv>

#include "core/UserModelManager.h"
#include "core/events/PlayWithFriendFromList.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace {
constexpr Color kOrange{1.0f, 0.5f, 0.0f, 1.0f};

// Text that is not entirely a number, such as "" or "12x", gives -1, the same value as chips never
// received.
std::int32_t ChipOf(const std::string& text) {
  std::int32_t value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}
}  // namespace

void InviteFriendRow::Initialize(int index, const std::string& ppUrl, const std::string& name, PlayerStatus state,
                                 const std::string& uid, const std::string& chip) {
  _uid = uid;
  _ppUrl = ppUrl;
  _username = name;
  // Parsed before SetState runs below, because that reads _chip to choose an online friend's
  // label.
  _chip = ChipOf(chip);
  // The backgrounds alternate: rows 0 and 2 show dark, row 1 shows light.
  if (dark) dark->SetActive(index % 2 == 0);
  if (light) light->SetActive(index % 2 != 0);
  // A name another player chose is shown as text, nothing more.
  if (username) username->text = name;
  if (getImage && pp) getImage(ppUrl, pp);
  SetState(state);
  if (invite) {
    // Removing first leaves one listener however often the row is initialized; two would post each
    // invitation twice.
    invite->onClick.RemoveAllListeners();
    invite->onClick.AddListener([this] { SendInvite(); });
  }
}

void InviteFriendRow::SetState(PlayerStatus state) {
  _state = state;
  // The button starts hidden in each state; only SwitchForInviteList brings it back.
  SetInviteShown(false);
  switch (state) {
    case PlayerStatus::InGame: ShowLabel(IN_GAME, kOrange); break;
    case PlayerStatus::Online:
      if (_chip == -1) ShowLabel(COUNTING_CHIPS, Color::green());
      else ShowLabel(FEW_CHIPS, Color::green());
      break;
    default: ShowLabel(OFFLINE, Color::red()); break;
  }
}

void InviteFriendRow::SwitchForInviteList(PlayerStatus state, bool isNotEnoughChip) {
  SetState(state);
  if (state != PlayerStatus::Online) return;
  if (isNotEnoughChip) {
    ShowLabel(FEW_CHIPS, Color::green());
    SetInviteShown(false);
  } else {
    HideLabel();
    SetInviteShown(true);
  }
}

void InviteFriendRow::SendInvite() {
  // The button is off and the label changed before the event is posted, so listeners find the row
  // already marked as invited.
  if (invite) invite->interactable = false;
  SetInviteShown(false);
  ShowLabel(INVITED, Color::green());
  EventBus::Instance().Post(PlayWithFriendFromList(_uid, std::to_string(UserModelManager::GetMatchBet()),
                                                   TableManager::CurrentRoomId()));
}

void InviteFriendRow::ShowLabel(const std::string& text, Color color) {
  if (!offOnStatus) return;
  offOnStatus->text = text;
  offOnStatus->color = color;
  offOnStatus->gameObject()->SetActive(true);
}

void InviteFriendRow::HideLabel() {
  if (offOnStatus) offOnStatus->gameObject()->SetActive(false);
}

void InviteFriendRow::SetInviteShown(bool shown) {
  if (invite) invite->gameObject()->SetActive(shown);
}

// A clone starts with the template's pointers. Each is swapped for its counterpart in the clone,
// or the new row would draw on the template; a further reference member needs its own line here.
void InviteFriendRow::RemapReferences(const CloneMap& map) {
  pp = map.RemapComponent(pp);
  dark = map.Remap(dark);
  light = map.Remap(light);
  username = map.RemapComponent(username);
  offOnStatus = map.RemapComponent(offOnStatus);
  invite = map.RemapComponent(invite);
}
