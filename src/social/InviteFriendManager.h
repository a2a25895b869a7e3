#pragma once
// The invite list shown while the player waits at a table for a friend: the player's mutual
// friends with their presence, each online friend with enough chips for the current room
// offering an invite button. An invitation is sent once per friend between two Shows, however
// often the button is pressed or the list rebuilt.
//
// The manager sits on the panel's object: it listens to UpdateInviteFriendListEvent and to the
// row's PlayWithFriendFromList only while the panel is enabled. It reads the friend list through
// the socket (mutual friends, first page of 100) and their presence through the status follow.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/PlayerStatus.h"
#include "platform/loop/Task.h"
#include "platform/scene/Behaviour.h"
#include "social/IInviteFriendManager.h"

class GameObject;
class InviteFriendRow;
class ScrollView;
class NetworkManager;
class IMessageManager;
class PlayWithFriendFromList;
class UpdateInviteFriendListEvent;
class UpdateFriendStatus;

class InviteFriendManager : public Behaviour, public IInviteFriendManager {
 public:
  InviteFriendRow* friendItem = nullptr;  // the row template
  GameObject* content = nullptr;          // the rows' container
  NetworkManager* nm = nullptr;
  IMessageManager* mm = nullptr;
  // The viewport over `content`: the list scrolls when its rows are more than it holds. Without
  // one, the rows stand from `rowTop` (the first row's centre) down.
  ScrollView* scrollView = nullptr;
  float rowTop = 0;
  float rowHeight = 0;  // the step from one row down to the next

  // One friend as the list shows it.
  struct Entry {
    std::string uid;
    std::string name;
    std::string ppUrl;
    PlayerStatus state = PlayerStatus::Offline;
    std::string chip;  // decimal text; "-1" when not received
  };

  void OnEnable() override;
  void OnDisable() override;

  // --- IInviteFriendManager -------------------------------------------------------------------
  void Show() override;
  void Hide(bool isCancel) override;
  void SendPlayTogether(const std::string& uid) override;

  // Rebuilds the rows from these friends (Show loads them from the server).
  void SetFriends(std::vector<Entry> friends);
  const std::vector<InviteFriendRow*>& Rows() const { return _myFriendItemList; }
  const std::set<std::string>& InvitedFriends() const { return _invitedFriendList; }

  void OnPlayWithFriendFromList(const PlayWithFriendFromList& e);

 private:
  void InitializeFriendList();
  void LayOutRows();
  void OnFriendListRebuilt(const UpdateInviteFriendListEvent&);
  void OnFriendStatus(const UpdateFriendStatus& e);
  Task LoadFriends();

  std::vector<Entry> _friends;
  std::vector<InviteFriendRow*> _myFriendItemList;
  std::set<std::string> _invitedFriendList;
  TaskHandle _loading;
  bool _scrollToTop = true;  // the next lay-out shows the first rows (after Show)
  bool _wantsLoad = false;  // shown: load when enabled (a Show may come before the panel is up)
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
