/*
 * Fills one row of a friend list and runs its buttons. Initialize stores the friend's data, and
 * SetState turns status and chips into either a label or the invite button. Pressing invite
 * creates a match at a table both players can afford when the list was opened from the lobby, and
 * otherwise posts an invitation to the current room.
 */
#include "social/FriendItemModel.h"

#include <charconv>
#include <cstdint>

#include "core/UserModelManager.h"
#include "core/events/PlayWithFriendFromList.h"
#include "core/TableManager.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

namespace {
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}
void SetActive(Component* component, bool active) {
  if (component) component->gameObject()->SetActive(active);
}
}  // namespace

// Returns -1 for text that is not wholly a number, so "12a" gives -1, while "3000000000" gives
// 2147483647. SetState reads -1 as a balance not yet known.
std::int32_t FriendItemModel::ParseChip(const std::string& text) {
  std::int64_t value = -1;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return -1;
  // A balance beyond 32 bits is a rich friend, not an unknown one: it stays at the largest value.
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return -1;
  return static_cast<std::int32_t>(value);
}

void FriendItemModel::Initialize(int index, const std::string& ppUrl, const std::string& name, PlayerStatus state,
                                 const std::string& uid, const std::string& chipText, bool openFromLobby,
                                 NetworkManager* nm) {
  _uid = uid;
  _ppUrl = ppUrl;
  _state = state;
  _username = name;
  // Must be set before SetState below, whose Online case reads _chip.
  _chip = chipText.empty() ? -1 : ParseChip(chipText);
  _openFromLobby = openFromLobby;
  _nm = nm;
  SetActive(dark, index % 2 == 0);
  SetActive(light, index % 2 != 0);
  if (username) username->text = name;
  if (pp && getImage) getImage(ppUrl, pp);
  SetState(state);

  if (joinButton) joinButton->onClick.RemoveAllListeners();
  if (invite) {
    invite->onClick.RemoveAllListeners();
    invite->interactable = true;
    invite->onClick.AddListener([this] { InviteAction(); });
  }
  // Old listeners are removed first, so filling the same row again does not make one press act
  // twice. A button without an action is hidden, so removeFriend and blockFriend must be set
  // before Initialize. The action is copied, but _uid is read at the press.
  auto wire = [this](Button* button, const std::function<void(const std::string&)>& action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    SetActive(button, static_cast<bool>(action));
    if (action) button->onClick.AddListener([this, action] { action(_uid); });
  };
  wire(remove, removeFriend);
  wire(block, blockFriend);
  for (Button* row : {main, mainDark}) {
    if (!row) continue;
    row->onClick.RemoveAllListeners();
    row->onClick.AddListener([this] { OpenProfile(_uid, _openFromLobby, _nm); });
  }
}

void FriendItemModel::ShowLabel(const std::string& text, Color color) {
  if (!offOnStatus) return;
  SetActive(offOnStatus, true);
  offOnStatus->text = text;
  offOnStatus->color = color;
}

void FriendItemModel::SetState(PlayerStatus state) {
  _state = state;
  // Both buttons start hidden, so each case shows only what it needs and nothing remains from the
  // previous state.
  SetActive(joinButton, false);
  SetActive(invite, false);
  switch (state) {
    case PlayerStatus::InGame:
      ShowLabel("OYUN OYNUYOR", kInGameColor);
      break;
    case PlayerStatus::Online:
      if (_chip == -1) {
        ShowLabel("ÇİP HESAPLANIYOR", Color::green());
      } else if (PlayTogetherTableId() != -1) {
        SetActive(offOnStatus, false);
        SetActive(invite, true);
      } else {
        ShowLabel("ÇİPİ AZ", Color::green());
      }
      break;
    default:
      ShowLabel("ÇEVİRİMDIŞI", Color::red());
      break;
  }
}

// For an online friend the caller's isNotEnoughChip replaces the table comparison SetState has
// just made; other states keep SetState's label.
void FriendItemModel::SwitchForInviteList(PlayerStatus state, bool isNotEnoughChip) {
  SetState(state);
  if (state != PlayerStatus::Online) return;
  if (isNotEnoughChip) {
    ShowLabel("ÇİPİ AZ", Color::green());
    SetActive(invite, false);
  } else {
    SetActive(offOnStatus, false);
    SetActive(invite, true);
  }
}

// Finds a suitable table for each player and returns the one with the lower entrance, or -1 if
// either has none. With entrances of 500 for the friend and 2000 for the player, the friend's
// table is chosen; on a tie it is the player's own.
int FriendItemModel::PlayTogetherTableId() const {
  const auto& tables = TableManager::Tables();
  if (tables.empty() || _chip < tables.front().MinEntrance()) return -1;
  auto friendTable = TableManager::GetSuitable(_chip);
  // The own chips as a 32-bit integer, as the friend's are.
  const std::int32_t own = ParseChip(UserModelManager::UserChips());
  auto myTable = TableManager::GetSuitable(own);
  if (!friendTable || !myTable) return -1;
  return friendTable->MinEntrance() < myTable->MinEntrance() ? friendTable->Id() : myTable->Id();
}

void FriendItemModel::InviteAction() {
  if (!_openFromLobby) {
    SendInvite();
    return;
  }
  // Worked out again at the press, since the player's chips may have changed since the button was
  // shown; with no common table nothing happens.
  const int tableId = PlayTogetherTableId();
  if (tableId >= 0 && _nm) _nm->CreateMatchForPlayWithFriendLobby(tableId, _uid);
}

void FriendItemModel::SendInvite() {
  if (invite) {
    // Stays off until the next Initialize, so a later SetState may show the button again but it
    // cannot send a second invitation.
    invite->interactable = false;
    SetActive(invite, false);
  }
  ShowLabel("DAVET GÖNDERİLDİ", offOnStatus ? offOnStatus->color : Color::green());
  EventBus::Instance().Post(PlayWithFriendFromList(_uid, std::to_string(UserModelManager::GetMatchBet()),
                                                   TableManager::CurrentRoomId()));
}

void FriendItemModel::OpenProfile(const std::string& uid, bool openFromLobby, NetworkManager* nm) {
  if (openFromLobby && nm && openProfile) openProfile(uid);
}

// Points the row's references at the clone's own objects. A new scene reference must be added here
// too, or a cloned row would keep using the original's.
void FriendItemModel::RemapReferences(const CloneMap& map) {
  pp = map.RemapComponent(pp);
  dark = map.Remap(dark);
  light = map.Remap(light);
  username = map.RemapComponent(username);
  joinButton = map.RemapComponent(joinButton);
  invite = map.RemapComponent(invite);
  main = map.RemapComponent(main);
  mainDark = map.RemapComponent(mainDark);
  offOnStatus = map.RemapComponent(offOnStatus);
  chip = map.RemapComponent(chip);
  remove = map.RemapComponent(remove);
  block = map.RemapComponent(block);
}
