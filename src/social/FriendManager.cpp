/*
 * Keeps the friend list as row objects: the rows in _friendItemList are both the display and this
 * class's record of friends, their presence and chips. A login starts two coroutines, one loading
 * the friends and one taking in notifications. Accepting, removing or blocking someone reloads the
 * list from the server, while a presence change rebuilds it from the rows' own data. Both ways end
 * in UpdateFriendList, which sorts the rows, adds the pending link friend held in PlayerPrefs and
 * posts the event for the invite list. A routine ends early when there is no socket.
 */
#include "social/FriendManager.h"

#include <algorithm>

#include "FriendRpcPayloads.h"
#include "Protocol.h"
#include "WireRead.h"
#include "core/UserModelManager.h"
#include "core/events/LoginResponse.h"
#include "core/events/SomeoneWantBeFriendRequest.h"
#include "core/events/SomeoneWantBeFriendResponse.h"
#include "core/events/StartMatchEvent.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/events/UpdateInviteFriendListEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/ISocket.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Text.h"
#include "social/FriendItemModel.h"

namespace {

// The separator goes in once there is text before it: {"a", "b"} gives "a, b".
std::string JoinIds(const std::vector<std::string>& ids) {
  std::string joined;
  for (const auto& id : ids) joined += (joined.empty() ? "" : ", ") + id;
  return joined;
}

// A bot, or the player: nobody to befriend.
bool IsNobodyToBefriend(const std::vector<std::string>& ids) {
  // The empty test must stay first, because front() on an empty vector is undefined. The first id
  // decides for the whole call.
  return ids.empty() || UserModelManager::IsBot(ids.front()) || ids.front() == UserModelManager::UserId();
}

}  // namespace

// Notification work holds only weak references to this flag. After the reset they no longer lock,
// so work still queued on the main loop is skipped.
FriendManager::~FriendManager() { _alive.reset(); }

void FriendManager::OnEnable() {
  auto& bus = EventBus::Instance();
  bus.Subscribe(this, &FriendManager::UpdateFriendStatusProcess);
  // LoginResponse has two handlers, this one and PrepareNotifications. Each starts its own
  // coroutine, and neither waits for the other.
  bus.Subscribe(this, &FriendManager::GetAllFriendsFirstTime);
  bus.Subscribe(this, &FriendManager::PrepareNotifications);
  bus.Subscribe(this, &FriendManager::OnStartMatch);
}

// Null when there is no network manager. Routines keep the returned shared_ptr in a local, which
// holds the socket alive while they are suspended.
std::shared_ptr<ISocket> FriendManager::Socket() const { return nm ? nm->GameSocket() : nullptr; }

// --- the panel --------------------------------------------------------------------------------

void FriendManager::Show() {
  if (area) area->SetActive(true);
}

void FriendManager::Hide() {
  if (area) area->SetActive(false);
}

void FriendManager::OnStartMatch(const StartMatchEvent&) { Hide(); }

bool FriendManager::IsMyFriend(const std::string& uid) const {
  // Searches the rows, so the answer is false for everyone until the first load has built them.
  return std::any_of(_friendItemList.begin(), _friendItemList.end(),
                     [&](const FriendItemModel* row) { return row->Uid() == uid; });
}

void FriendManager::SetFriendBadgeCount(int count) {
  for (GameObject* badge : {friendCountArea, friendCountAreaLobby})
    if (badge) badge->SetActive(count > 0);
  // The number is written even at zero, when the badge around it is hidden.
  for (Text* text : {friendCountText, friendCountTextLobby})
    if (text) text->text = std::to_string(count);
}

// --- the list ---------------------------------------------------------------------------------

void FriendManager::GetAllFriendsFirstTime(const LoginResponse&) { GetAllFriends(true); }

void FriendManager::GetAllFriends(bool isFirst) { StartTask(GetAllFriendsRoutine(isFirst)); }

Task FriendManager::GetAllFriendsRoutine(bool isFirst) {
  auto socket = Socket();
  if (!socket) co_return;
  // No value means no filter on state: friendsLoaded is promised the whole answer, and the rows
  // are filtered later.
  const std::optional<int> everyState;
  auto list = co_await socket->ListFriends(everyState, kFriendLimit);
  // A failed call leaves the present rows as they are.
  if (!list) co_return;
  InitializeAllFriendProcess(isFirst, list.value().friends);
}

// Returns null when the template or content is missing, or when the copy has no FriendItemModel.
// Only a real row enters _friendItemList, which is why the loops over it don't test for null.
FriendItemModel* FriendManager::CreateRow(int index, const Entry& entry) {
  if (!friendItem || !content) return nullptr;
  GameObject* object = Instantiate(*friendItem, content);
  object->SetName(std::to_string(index));
  object->SetActive(true);
  auto* row = object->GetComponent<FriendItemModel>();
  if (!row) return nullptr;
  row->getImage = getImage;
  row->openProfile = openProfile;
  row->removeFriend = [this](const std::string& uid) { RemoveFriend({uid}); };
  row->blockFriend = [this](const std::string& uid) { BlockFriend({uid}); };
  // The balance travels as text: -1 becomes an empty string, which the row takes as not received
  // yet, and 500 becomes "500".
  row->Initialize(index, entry.ppUrl, entry.username, entry.state, entry.uid,
                  entry.chip == -1 ? std::string() : std::to_string(entry.chip), true, nm);
  _friendItemList.push_back(row);
  return row;
}

void FriendManager::LayOutRows() {
  if (rowHeight <= 0 || !content) return;
  RectTransform* box = content->rectTransform();
  if (!box) return;
  const float viewport = scrollView && scrollView->gameObject()->rectTransform()
                             ? scrollView->gameObject()->rectTransform()->sizeDelta.y
                             : box->sizeDelta.y;
  // Content is at least as tall as the view, so a short list still begins at the top. Positions
  // count from the middle: with a view of 600 and three rows of 100, height is 600 and the rows
  // stand at 250, 150 and 50. Eight rows make it 800, from 350 down to -350.
  const float height = std::max(viewport, rowHeight * static_cast<float>(_friendItemList.size()));
  box->sizeDelta.y = height;
  for (std::size_t i = 0; i < _friendItemList.size(); ++i)
    _friendItemList[i]->transform().SetLocalPosition({0, height / 2 - rowHeight * (static_cast<float>(i) + 0.5f), 0});
  if (scrollView) scrollView->SetVerticalNormalizedPosition(1);
}

// Pointers taken from the list earlier, also through Rows(), must not be used after this. Copy
// what is needed from the rows first, as UpdateFriendList does.
void FriendManager::DestroyRows() {
  for (FriendItemModel* row : _friendItemList) Destroy(row->gameObject());
  _friendItemList.clear();
}

void FriendManager::InitializeAllFriendProcess(bool isFirst, const std::vector<Friend>& friends) {
  DestroyRows();
  int notOffline = 0;
  for (std::size_t i = 0; i < friends.size(); ++i) {
    const Friend& f = friends[i];
    // Only mutual friends get a row. FollowFriends and friendsLoaded below still receive the
    // entries of every state.
    if (f.state != Protocol::kFriendMutual) continue;
    // Only picture, name and id are filled in, so state and chip keep their defaults, Offline and
    // -1, until a status event brings them. The username stands in for an empty display name.
    Entry entry{f.user.avatarUrl, f.user.displayName.empty() ? f.user.username : f.user.displayName, f.user.id};
    FriendItemModel* row = CreateRow(static_cast<int>(i), entry);
    if (row && row->State() != PlayerStatus::Offline) ++notOffline;
  }
  // Comes after the rows are made, because a status event whose uid matches no row is dropped.
  FollowFriends(friends);
  if (friendsLoaded) friendsLoaded(friends, isFirst);
  SetFriendBadgeCount(notOffline);
  // The pending link-friend row and the invite list follow the server's answer at once.
  UpdateFriendList();
}

void FriendManager::FollowFriends(const std::vector<Friend>& friends) {
  auto socket = Socket();
  if (!socket || friends.empty()) return;
  std::vector<std::string> ids;
  for (const Friend& f : friends) ids.push_back(f.user.id);
  socket->FollowUsers(ids);  // the answer is not used: presence comes as status events
}

// Rebuilds every row from copies of the data the old rows held, without asking the server. The
// copying has to be finished before DestroyRows.
void FriendManager::UpdateFriendList() {
  std::vector<Entry> entries;
  for (const FriendItemModel* row : _friendItemList)
    entries.push_back({row->PpUrl(), row->Username(), row->Uid(), row->State(), row->Chip()});
  DestroyRows();
  // Higher enum values come first. The sort is stable, so friends in the same state keep their
  // order and don't jump about: values 0, 2, 1, 2 become 2, 2, 1, 0, with the two 2s as they
  // stood.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return static_cast<int>(a.state) > static_cast<int>(b.state);
  });
  int notOffline = 0;
  int index = 0;
  for (const Entry& entry : entries) {
    FriendItemModel* row = CreateRow(index++, entry);
    // The pending link friend already has a row here, so the stored keys go; otherwise the block
    // below would add that player a second time.
    if (PlayerPrefs::GetString(AUTO_FRIEND_UID) == entry.uid) {
      PlayerPrefs::DeleteKey(AUTO_FRIEND_PP);
      PlayerPrefs::DeleteKey(AUTO_FRIEND_UID);
      PlayerPrefs::DeleteKey(AUTO_FRIEND_NAME);
    }
    if (row && row->State() != PlayerStatus::Offline) ++notOffline;
  }
  // Reached with the key still set only if no row above carried that uid. The pending friend
  // stands last, after the sorted rows, and isn't counted in the badge.
  if (PlayerPrefs::HasKey(AUTO_FRIEND_UID)) {
    Entry pending{PlayerPrefs::GetString(AUTO_FRIEND_PP), PlayerPrefs::GetString(AUTO_FRIEND_NAME),
                  PlayerPrefs::GetString(AUTO_FRIEND_UID), PlayerStatus::Offline, 0};
    CreateRow(index, pending);
  }
  LayOutRows();
  SetFriendBadgeCount(notOffline);
  // Posted last, so a listener that reads Rows() finds the finished list.
  EventBus::Instance().Post(UpdateInviteFriendListEvent());
}

void FriendManager::UpdateFriendStatusProcess(const UpdateFriendStatus& e) {
  bool changed = false;
  for (FriendItemModel* row : _friendItemList) {
    if (row->Uid() != e.Uid()) continue;
    const PlayerStatus old = row->State();
    row->SetState(e.State());
    row->SetChip(e.Chip().empty() ? -1 : FriendItemModel::ParseChip(e.Chip()));
    // Order and badge depend on the state alone. An event that changes just the chip updates the
    // row in place, with no rebuild.
    if (old != e.State()) changed = true;
  }
  // Must wait until the loop is over: UpdateFriendList destroys the rows and clears the vector
  // being walked.
  if (changed) UpdateFriendList();
}

// --- requests ---------------------------------------------------------------------------------

void FriendManager::AddFriend(const std::vector<std::string>& ids) {
  if (IsNobodyToBefriend(ids)) return;
  PistiLogger::Log("Player adding this player. UID : " + JoinIds(ids));
  StartTask(AddFriendRoutine(ids));
}

// Takes ids by value, like the other routines with arguments: the coroutine outlives the caller's
// statement, and a reference could dangle after the first suspension.
Task FriendManager::AddFriendRoutine(std::vector<std::string> ids) {
  auto socket = Socket();
  if (!socket) co_return;
  // The list changes when the acceptance notice arrives.
  co_await socket->AddFriends(ids);
}

void FriendManager::AddLinkFriend(const std::vector<std::string>& ids) {
  if (IsNobodyToBefriend(ids)) return;
  PistiLogger::Log("Player adding this player. UID : " + JoinIds(ids));
  StartTask(AddLinkFriendRoutine(ids));
}

// The order is: kAutoFriend call, name and picture, pending row, then the friend request itself. A
// failure in either call, or an answer that can't be read, ends the flow before the request is
// sent.
Task FriendManager::AddLinkFriendRoutine(std::vector<std::string> ids) {
  auto socket = Socket();
  if (!socket) co_return;
  // Needs a non-empty list, which AddLinkFriend has checked.
  const std::string id = ids.front();
  // Each call's arguments are made before the co_await: temporaries inside it are not safe here.
  const std::string autoFriendId(Protocol::Rpc::kAutoFriend);
  const std::string autoFriendPayload = Wire::AutoFriendPayload{UserModelManager::UserId(), id}.Write().dump();
  auto told = co_await socket->Rpc(autoFriendId, autoFriendPayload);
  if (!told) co_return;
  // Makes ShowFriendResponsePopup pass over the next acceptance notice without posting its event.
  _isAutoFriend = true;
  const std::string nameId(Protocol::Rpc::kGetNameAndPP);
  const std::string namePayload = Wire::NameAndPictureRequest{id}.Write().dump();
  auto answer = co_await socket->Rpc(nameId, namePayload);
  if (!answer) co_return;
  auto object = Wire::Tolerant::ParseObject(answer.value());
  if (!object) co_return;
  const Wire::NameAndPicture named = Wire::NameAndPicture::Read(*object);
  // All three keys must be written before UpdateFriendList, which builds the pending row from
  // them.
  PlayerPrefs::SetString(AUTO_FRIEND_NAME, named.name);
  PlayerPrefs::SetString(AUTO_FRIEND_PP, named.pp);
  PlayerPrefs::SetString(AUTO_FRIEND_UID, id);
  UpdateFriendList();
  AddFriend(ids);
}

void FriendManager::AcceptFriendRequest(const std::string& uid, const std::string& notificationId) {
  PistiLogger::Log("Player accept this player friend request. UID : " + uid);
  StartTask(AcceptRoutine(uid, notificationId));
}

// Accepting means adding the sender in return. The notification is deleted only after that
// succeeds, so a failed call doesn't lose the request.
Task FriendManager::AcceptRoutine(std::string uid, std::string notificationId) {
  auto socket = Socket();
  if (!socket) co_return;
  const std::vector<std::string> ids{uid};
  auto added = co_await socket->AddFriends(ids);
  if (!added) {
    PistiLogger::Log("Adding friend failed (" + added.error().message + ")");
    co_return;
  }
  DeleteNotification(notificationId);
  GetAllFriends(false);
}

void FriendManager::RejectFriendRequest(const std::string& uid, const std::string& notificationId) {
  PistiLogger::Log("Player reject this player friend request. UID : " + uid);
  StartTask(RejectRoutine(uid, notificationId));
}

Task FriendManager::RejectRoutine(std::string uid, std::string notificationId) {
  auto socket = Socket();
  if (!socket) co_return;
  const std::vector<std::string> ids{uid};
  auto deleted = co_await socket->DeleteFriends(ids);
  if (!deleted) co_return;
  // No reload follows: a request that isn't mutual has no row to take away.
  DeleteNotification(notificationId);
}

void FriendManager::RemoveFriend(const std::vector<std::string>& ids) {
  if (ids.empty() || UserModelManager::IsBot(ids.front())) return;
  PistiLogger::Log("Player removing this player. UID : " + JoinIds(ids));
  StartTask(RemoveOrBlockRoutine(ids, false));
}

void FriendManager::BlockFriend(const std::vector<std::string>& ids) {
  if (ids.empty() || UserModelManager::IsBot(ids.front())) return;
  PistiLogger::Log("Player blocking this player. UID : " + JoinIds(ids));
  StartTask(RemoveOrBlockRoutine(ids, true));
}

Task FriendManager::RemoveOrBlockRoutine(std::vector<std::string> ids, bool block) {
  auto socket = Socket();
  if (!socket) co_return;
  auto call = block ? socket->BlockFriends(ids) : socket->DeleteFriends(ids);
  auto done = co_await call;
  if (!done) co_return;
  // The row isn't removed by hand; it goes when the fresh list arrives without a mutual entry for
  // that player. After a failed call the list stays untouched.
  GetAllFriends(false);
}

// --- notifications ----------------------------------------------------------------------------

void FriendManager::PrepareNotifications(const LoginResponse&) { StartTask(PrepareNotificationsRoutine()); }

Task FriendManager::PrepareNotificationsRoutine() {
  auto socket = Socket();
  if (!socket) co_return;
  std::weak_ptr<bool> alive = _alive;
  // The notification is captured by value because the queued work runs after this callback has
  // returned. The flag is tested inside the queued work, on the main loop, since the manager may
  // be gone by then.
  socket->SetOnReceivedNotification([this, alive](const Notification& n) {
    MainThreadDispatcher::Enqueue([this, alive, n] {
      if (alive.lock()) PrepareSocketNotification(n, true);
    });
  });
  // The live handler is set before this call, so a notice arriving while the stored ones are
  // fetched isn't missed.
  auto stored = co_await socket->ListNotifications(kNotificationLimit);
  if (!stored) co_return;
  const auto& list = stored.value().notifications;
  // Only the last item has isEnd set, i = 2 of three; before that, ids for deletion are just
  // gathered.
  for (std::size_t i = 0; i < list.size(); ++i) PrepareSocketNotification(list[i], i + 1 == list.size());
}

// isEnd matters only in the default branch. The three known codes deal with their own
// notification, and a friend request keeps its notice until it is answered.
void FriendManager::PrepareSocketNotification(const Notification& n, bool isEnd) {
  switch (n.code) {
    case Protocol::kNotificationFriendRequest: ShowFriendRequestPopup(n); break;
    case Protocol::kNotificationFriendAccepted: ShowFriendResponsePopup(n); break;
    case Protocol::kNotificationLinkFriend: SetAcceptAutoFriend(n); break;
    default: CollectDeletionNotification(n.id, isEnd); break;
  }
  PistiLogger::Log("Notification content: " + n.content + " case : " + std::to_string(n.code));
}

void FriendManager::ShowFriendRequestPopup(const Notification& n) {
  // Without the empty test, a notice with no sender would match while no auto-accept is waiting.
  if (!_autoAcceptFromUid.empty() && n.senderId == _autoAcceptFromUid) {
    AcceptFriendRequest(n.senderId, n.id);
    PistiLogger::Log("Player accept this player friend request for auto accept. UID : " + n.senderId);
    // Good for one request: the next one from the same sender goes through the setting below.
    _autoAcceptFromUid.clear();
  } else if (PlayerPrefs::GetString(OPEN_FRIEND_INVITE, "1") == "1") {
    // An unset preference reads as "1", so players are asked unless the setting was changed.
    StartTask(FriendRequestPopupRoutine(n.senderId, n.id));
  } else {
    // Any value other than "1" refuses the request without asking the player.
    RejectFriendRequest(n.senderId, n.id);
  }
}

Task FriendManager::FriendRequestPopupRoutine(std::string senderId, std::string notificationId) {
  auto socket = Socket();
  if (!socket) co_return;
  // A request stored while the player was away may be answered already (the player asked the
  // sender too, which makes them friends): nothing to ask, the notice goes.
  const std::optional<int> mutual = Protocol::kFriendMutual;
  auto friends = co_await socket->ListFriends(mutual, kFriendLimit);
  if (friends) {
    for (const Friend& f : friends.value().friends)
      if (f.user.id == senderId) {
        // Passing true sends the delete at once, together with ids collected earlier that are
        // still waiting.
        CollectDeletionNotification(notificationId, true);
        co_return;
      }
  }
  // A failed answer leaves the request on the server: it comes back at the next login.
  const std::string nameId(Protocol::Rpc::kGetNameAndPP);
  const std::string namePayload = Wire::NameAndPictureRequest{senderId}.Write().dump();
  auto answer = co_await socket->Rpc(nameId, namePayload);
  if (!answer) co_return;
  auto object = Wire::Tolerant::ParseObject(answer.value());
  if (!object) co_return;
  const Wire::NameAndPicture named = Wire::NameAndPicture::Read(*object);
  // Carries the sender's id and the notification's id, the two values that AcceptFriendRequest and
  // RejectFriendRequest take.
  EventBus::Instance().Post(SomeoneWantBeFriendRequest(named.name, named.pp, senderId, notificationId));
}

void FriendManager::ShowFriendResponsePopup(const Notification& n) {
  if (!_isAutoFriend) EventBus::Instance().Post(SomeoneWantBeFriendResponse());
  // Cleared after one acceptance, so the following one is announced again.
  _isAutoFriend = false;
  DeleteNotification(n.id);
  GetAllFriends(false);
}

// Prepares ShowFriendRequestPopup to accept this sender's request unasked. One sender is
// remembered at a time; a newer link notice replaces the older.
void FriendManager::SetAcceptAutoFriend(const Notification& n) {
  _autoAcceptFromUid = n.senderId;
  DeleteNotification(n.id);
}

void FriendManager::CollectDeletionNotification(const std::string& notificationId, bool isEnd) {
  _deletionNotifications.push_back(notificationId);
  // Sends a copy of the collection. The ids stay in the member until the server confirms, so those
  // of a failed call go out again with the next batch.
  if (isEnd) StartTask(DeleteNotificationsRoutine(_deletionNotifications, true));
}

// Deletes a single notice directly, leaving the collected ids alone.
void FriendManager::DeleteNotification(const std::string& notificationId) {
  StartTask(DeleteNotificationsRoutine({notificationId}, false));
}

Task FriendManager::DeleteNotificationsRoutine(std::vector<std::string> ids, bool clearCollected) {
  auto socket = Socket();
  if (!socket || ids.empty()) co_return;
  auto deleted = co_await socket->DeleteNotifications(ids);
  if (!deleted || !clearCollected) co_return;
  // Only what this call deleted leaves the collection; ids collected meanwhile stay.
  std::erase_if(_deletionNotifications, [&](const std::string& id) {
    // If {a, b} was sent and c was collected during the wait, a and b are erased and c remains for
    // the next call.
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  });
}
