/*
 * Fills the invite panel in two steps: a load asks the server for the friend list, follows the
 * mutual friends' presence and hands the result to SetFriends, which rebuilds the rows from the
 * kept entries. Status events change those entries in place and rebuild again, so rows are
 * disposable, while the set of invited uids outlives them. An invitation from a row or from
 * SendPlayTogether ends in the same handler, which drops repeats before the message manager is
 * asked to send. At most one load runs, since each start first stops the one held in _loading.
 */
#include "social/InviteFriendManager.h"

#include <algorithm>
#include <charconv>

#include "Presence.h"
#include "Protocol.h"
#include "core/UserModelManager.h"
#include "core/events/PlayWithFriendFromList.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/events/UpdateInviteFriendListEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/TableManager.h"
#include "net/MessageReader.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/ISocket.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Transform.h"
#include "social/IMessageManager.h"
#include "social/InviteFriendRow.h"

namespace {
// Accepts only text that is a whole number: "1500" gives 1500, while "", "12a" and a value too
// large for 64 bits give -1. The check of end is needed because from_chars stops at the first
// foreign character and still reports success.
std::int64_t ChipOf(const std::string& text) {
  std::int64_t value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}
}  // namespace

void InviteFriendManager::OnEnable() {
  auto& bus = EventBus::Instance();
  bus.Subscribe(this, &InviteFriendManager::OnFriendListRebuilt);
  bus.Subscribe(this, &InviteFriendManager::OnPlayWithFriendFromList);
  bus.Subscribe(this, &InviteFriendManager::OnFriendStatus);
  // A Show on a disabled panel only sets _wantsLoad, and the load starts here. The flag stays set
  // until Hide, so a later enable loads afresh.
  if (_wantsLoad) {
    StopTask(_loading);
    _loading = StartTask(LoadFriends());
  }
}

void InviteFriendManager::OnDisable() {
  auto& bus = EventBus::Instance();
  bus.Unsubscribe(this, &InviteFriendManager::OnFriendListRebuilt);
  bus.Unsubscribe(this, &InviteFriendManager::OnPlayWithFriendFromList);
  bus.Unsubscribe(this, &InviteFriendManager::OnFriendStatus);
}

// Clearing the invited set lets each friend be invited again in this showing. The rows are rebuilt
// at once from the entries of the last load, so known friends are visible while the new list is on
// its way.
void InviteFriendManager::Show() {
  _invitedFriendList.clear();
  _scrollToTop = true;
  InitializeFriendList();
  _wantsLoad = true;
  StopTask(_loading);
  if (isActiveAndEnabled()) _loading = StartTask(LoadFriends());
}

// Without isCancel only the load is stopped: the status and the saved match stay as they are.
// Entries and rows are kept in both cases.
void InviteFriendManager::Hide(bool isCancel) {
  StopTask(_loading);
  _wantsLoad = false;
  if (!isCancel) return;
  if (nm) nm->UpdateStatus(PlayerStatus::Online);
  PlayerPrefs::DeleteKey(NetworkManager::MATCH_ID);
}

void InviteFriendManager::SendPlayTogether(const std::string& uid) {
  for (InviteFriendRow* row : _myFriendItemList)
    if (row->Uid() == uid) {
      // Going through the row changes its label and button just as a press would; the row then
      // posts the event that OnPlayWithFriendFromList listens to.
      row->SendInvite();
      return;
    }
  // Not listed yet (the list is still loading): the invitation goes out all the same.
  OnPlayWithFriendFromList(PlayWithFriendFromList(uid, std::to_string(UserModelManager::GetMatchBet()),
                                                  TableManager::CurrentRoomId()));
}

void InviteFriendManager::SetFriends(std::vector<Entry> friends) {
  _friends = std::move(friends);
  InitializeFriendList();
}

// Destroys the rows and clones new ones, so pointers taken from Rows() do not survive a call.
// Without a template or a container the list stays empty.
void InviteFriendManager::InitializeFriendList() {
  for (InviteFriendRow* row : _myFriendItemList) Destroy(row->gameObject());
  _myFriendItemList.clear();
  if (!friendItem || !content) return;
  const auto& room = TableManager::CurrentRoom();
  // The test below is strict: with a minimum of 500, a friend with 500 chips gets the button and
  // one with 499 does not. Without a current room the minimum is 0, which unknown chips (-1) still
  // miss.
  const std::int64_t minimum = room ? room->MinEntrance() : 0;
  int index = 0;
  for (const Entry& entry : _friends) {
    GameObject* object = Instantiate(*friendItem->gameObject(), content);
    object->SetName("Row" + std::to_string(index));
    object->SetActive(true);
    auto* row = object->GetComponent<InviteFriendRow>();
    // Must come before SwitchForInviteList, because it parses the chips that row->Chip() returns
    // there.
    row->Initialize(index, entry.ppUrl, entry.name, entry.state, entry.uid, entry.chip);
    // Chips never received (-1) count as too few.
    row->SwitchForInviteList(entry.state, row->Chip() < minimum);
    _myFriendItemList.push_back(row);
    ++index;
  }
  LayOutRows();
}

void InviteFriendManager::LayOutRows() {
  RectTransform* box = content ? content->rectTransform() : nullptr;
  RectTransform* viewport = scrollView && scrollView->gameObject() ? scrollView->gameObject()->rectTransform() : nullptr;
  // With no viewport or no positive step there is nothing to scroll, and _scrollToTop stays set
  // for a later lay-out that has both.
  if (!box || !viewport || rowHeight <= 0) {
    for (std::size_t i = 0; i < _myFriendItemList.size(); ++i)
      _myFriendItemList[i]->transform().SetLocalPosition({0, rowTop - static_cast<float>(i) * rowHeight, 0});
    return;
  }
  // The content is as tall as its rows (at least the viewport), the first row at its top. Show
  // starts at the top of the list; a rebuild while it is open (a presence) keeps where it was.
  const float position = _scrollToTop ? 1.0f : scrollView->verticalNormalizedPosition();
  _scrollToTop = false;
  // Row positions count from the middle of the content, so height / 2 is its top edge. With a step
  // of 80, three rows and a viewport 400 high, the height is 400 and the rows stand at 160, 80 and
  // 0.
  const float height = std::max(viewport->sizeDelta.y, rowHeight * static_cast<float>(_myFriendItemList.size()));
  box->sizeDelta.y = height;
  for (std::size_t i = 0; i < _myFriendItemList.size(); ++i)
    _myFriendItemList[i]->transform().SetLocalPosition({0, height / 2 - rowHeight * (static_cast<float>(i) + 0.5f), 0});
  // Set last: the position is a fraction of the scrollable height, so it is applied once the
  // content has its new size.
  scrollView->SetVerticalNormalizedPosition(position);
}

void InviteFriendManager::OnPlayWithFriendFromList(const PlayWithFriendFromList& e) {
  if (_invitedFriendList.count(e.Uid())) return;
  // Recorded before the send, and also when no message manager is linked, so a repeat does nothing
  // until Show clears the set.
  _invitedFriendList.insert(e.Uid());
  PistiLogger::Log("Invite friend to the table. Uid : " + e.Uid() + " Bet : " + e.Bet());
  if (mm) mm->SendPlayToFriend(e.Uid(), e.Bet(), e.SuitableRoomId());
}

void InviteFriendManager::OnFriendListRebuilt(const UpdateInviteFriendListEvent&) {
  // The queued reload may run after this object is gone; _alive has then expired and the check
  // keeps the lambda from using this.
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive] {
    if (!alive.lock()) return;
    StopTask(_loading);
    if (isActiveAndEnabled()) _loading = StartTask(LoadFriends());
  });
}

void InviteFriendManager::OnFriendStatus(const UpdateFriendStatus& e) {
  bool changed = false;
  for (Entry& entry : _friends) {
    if (entry.uid != e.Uid()) continue;
    // Compared before the assignments below overwrite the old values. A status for a uid outside
    // the list changes nothing, so the rows are not rebuilt for it.
    changed = changed || entry.state != e.State() || entry.chip != e.Chip();
    entry.state = e.State();
    entry.chip = e.Chip().empty() ? "-1" : e.Chip();
  }
  if (changed) InitializeFriendList();
}

// The early returns leave the entries and rows of the last load in place. If only the presence
// call fails, the friends are still shown, as offline with unknown chips.
Task InviteFriendManager::LoadFriends() {
  if (!nm || !nm->GameSocket()) co_return;
  // Holding the pointer keeps this socket alive across both waits, even if a reconnection replaces
  // the manager's one.
  std::shared_ptr<ISocket> socket = nm->GameSocket();
  auto listed = co_await socket->ListFriends(std::nullopt, 100);
  if (!listed) co_return;
  std::vector<Entry> friends;
  std::vector<std::string> ids;
  for (const Wire::Friend& f : listed.value().friends) {
    if (f.state != Protocol::kFriendMutual) continue;
    friends.push_back({f.user.id, f.user.displayName.empty() ? f.user.username : f.user.displayName, f.user.avatarUrl,
                       PlayerStatus::Offline, "-1"});
    ids.push_back(f.user.id);
  }
  if (!ids.empty()) {
    // The followed friends who are online now, with the status and chips they last published.
    auto presences = co_await socket->FollowUsers(ids);
    if (presences) {
      for (const Wire::Presence& presence : presences.value()) {
        auto status = MessageReader::ParseObject(presence.status);
        if (!status) continue;
        const Wire::StatusText text = Wire::StatusText::Read(*status);
        for (Entry& entry : friends)
          if (entry.uid == presence.userId) {
            entry.state = PlayerStatusFromText(text.status);
            // Text that is no whole number, or a negative one, is stored as "-1", the mark for
            // chips not received.
            entry.chip = ChipOf(text.chip) < 0 ? "-1" : text.chip;
          }
      }
    }
  }
  SetFriends(std::move(friends));
}
