#pragma once
// The player's friends: the friend list with each friend's presence, the friends panel and its
// badges, friend requests (sent, received, answered), removing and blocking, the notifications
// that carry requests and answers, and the friend-by-link flow.
//
// Server calls go over NetworkManager's socket and resume on the main loop; live notifications
// arrive on the socket's thread and are queued to the main loop before anything is touched.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PlayerStatus.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/loop/Task.h"
#include "platform/scene/Behaviour.h"
#include "social/IFriendManager.h"

class FriendItemModel;
class ISocket;
class GameObject;
class Image;
class LoginResponse;
class NetworkManager;
class ScrollView;
class StartMatchEvent;
class Text;
class UpdateFriendStatus;

class FriendManager : public Behaviour, public IFriendManager {
 public:
  // --- links and elements, set by the scene assembly -------------------------------------------
  GameObject* area = nullptr;
  GameObject* friendItem = nullptr;  // the row template (a FriendItemModel)
  GameObject* content = nullptr;
  NetworkManager* nm = nullptr;
  GameObject* friendCountArea = nullptr;
  Text* friendCountText = nullptr;
  GameObject* friendCountAreaLobby = nullptr;
  Text* friendCountTextLobby = nullptr;
  // The rows stand one under another from the top of `content`, this tall each (0: as placed).
  float rowHeight = 0;
  ScrollView* scrollView = nullptr;
  // Pictures through the image cache; null: rows keep their default picture.
  std::function<void(const std::string& url, Image* image)> getImage;
  // After every load of the list from the server, with the whole answer (every friend state) and
  // whether it is a login's first load: the direct messages link the friends' channels, the
  // reminder push picks a friend. Set by the scene assembly; null: nobody listens.
  std::function<void(const std::vector<Friend>& friends, bool isFirst)> friendsLoaded;
  // Opens a player's profile (the profile screen); handed to every row. Null: rows open nothing.
  std::function<void(const std::string& uid)> openProfile;

  static inline const std::string AUTO_FRIEND_NAME = "autoFriendName";
  static inline const std::string AUTO_FRIEND_UID = "autoFriendUid";
  static inline const std::string AUTO_FRIEND_PP = "autoFriendPp";
  static inline const std::string OPEN_FRIEND_INVITE = "is_open_friend_invite";
  static constexpr int kFriendLimit = 100;
  static constexpr int kNotificationLimit = 10;

  ~FriendManager() override;
  void OnEnable() override;

  // --- IFriendManager ----------------------------------------------------------------------------
  void Show() override;
  void Hide() override;
  bool IsMyFriend(const std::string& uid) const override;
  void AddFriend(const std::vector<std::string>& ids) override;
  void AddLinkFriend(const std::vector<std::string>& ids) override;
  void AcceptFriendRequest(const std::string& uid, const std::string& notificationId) override;
  void RejectFriendRequest(const std::string& uid, const std::string& notificationId) override;

  void GetAllFriends(bool isFirst);
  void UpdateFriendList();
  void SetFriendBadgeCount(int count);
  void RemoveFriend(const std::vector<std::string>& ids);
  void BlockFriend(const std::vector<std::string>& ids);
  void CollectDeletionNotification(const std::string& notificationId, bool isEnd);
  void DeleteNotification(const std::string& notificationId);
  // One notification by its code: -2 a request, -3 an acceptance, 34 a link notice; any other
  // is collected for deletion.
  void PrepareSocketNotification(const Notification& notification, bool isEnd = true);

  // The rows, in display order.
  const std::vector<FriendItemModel*>& Rows() const { return _friendItemList; }
  const std::string& AutoAcceptFromUid() const { return _autoAcceptFromUid; }
  bool IsAutoFriend() const { return _isAutoFriend; }

 private:
  // What a row shows, kept across a rebuild.
  struct Entry {
    std::string ppUrl, username, uid;
    PlayerStatus state = PlayerStatus::Offline;
    std::int32_t chip = -1;
  };

  void GetAllFriendsFirstTime(const LoginResponse& e);
  void PrepareNotifications(const LoginResponse& e);
  void OnStartMatch(const StartMatchEvent& e);
  void UpdateFriendStatusProcess(const UpdateFriendStatus& e);
  void InitializeAllFriendProcess(bool isFirst, const std::vector<Friend>& friends);
  FriendItemModel* CreateRow(int index, const Entry& entry);
  void DestroyRows();
  void LayOutRows();
  void ShowFriendRequestPopup(const Notification& n);
  void ShowFriendResponsePopup(const Notification& n);
  void SetAcceptAutoFriend(const Notification& n);
  void FollowFriends(const std::vector<Friend>& friends);

  Task GetAllFriendsRoutine(bool isFirst);
  Task PrepareNotificationsRoutine();
  Task AddFriendRoutine(std::vector<std::string> ids);
  Task AddLinkFriendRoutine(std::vector<std::string> ids);
  Task AcceptRoutine(std::string uid, std::string notificationId);
  Task RejectRoutine(std::string uid, std::string notificationId);
  Task RemoveOrBlockRoutine(std::vector<std::string> ids, bool block);
  Task DeleteNotificationsRoutine(std::vector<std::string> ids, bool clearCollected);
  Task FriendRequestPopupRoutine(std::string senderId, std::string notificationId);
  std::shared_ptr<ISocket> Socket() const;

  std::vector<FriendItemModel*> _friendItemList;
  std::vector<std::string> _deletionNotifications;
  std::string _autoAcceptFromUid;
  bool _isAutoFriend = false;
  // Work queued from the socket's thread checks this, so nothing runs into a destroyed manager.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
