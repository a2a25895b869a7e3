#pragma once
// The profile screen: one player's name, picture, chips and game counts. The own profile also
// lists who has recently looked at it, under a blur that the free first look or a rewarded
// video removes; tapping a viewer opens that player's profile, and closing it returns to the
// own profile. Another player's profile offers add-friend (or remove-friend); a bot's profile
// comes from the match data, and its friend buttons swap without sending anything.
#include <functional>
#include <string>
#include <vector>

#include "core/models/ViewerModel.h"
#include "platform/scene/Behaviour.h"
#include "social/IProfileManager.h"

class Text;
class Image;
class Button;
class GameObject;
class IFriendManager;
class IAdManager;
class UserProfileEvent;
class ViewerItemModel;

class ProfileManager : public Behaviour, public IProfileManager {
 public:
  static constexpr const char* kBotUid = "1";
  static constexpr const char* kFtueViewerKey = "ftueViewer";

  // --- links --------------------------------------------------------------------------------
  IFriendManager* fm = nullptr;
  IAdManager* am = nullptr;
  // The "profile" call (NetworkManager::ProfileInfoRequest).
  std::function<void(const std::string& uid)> requestProfile;
  // Friend requests and removals when no friends manager is linked (the socket's friend calls).
  std::function<void(const std::vector<std::string>& ids)> sendFriendRequest;
  std::function<void(const std::vector<std::string>& ids)> removeFriend;

  GameObject* area = nullptr;
  Image* pp = nullptr;
  Text* username = nullptr;
  Text* chip = nullptr;
  Text* winCount = nullptr;
  Text* loseCount = nullptr;
  Text* totalCount = nullptr;
  Button* back = nullptr;
  Button* addFriend = nullptr;
  Button* deleteFriend = nullptr;
  Button* watchForViewer = nullptr;
  Button* forViewer = nullptr;
  GameObject* whoViewProfileArea = nullptr;
  GameObject* blur = nullptr;
  GameObject* noViewerText = nullptr;
  GameObject* ftueViewer = nullptr;
  std::vector<ViewerItemModel*> viewerItemList;
  GameObject* viewerItem = nullptr;    // the row template
  GameObject* viewerScroll = nullptr;  // the rows' container
  float viewerRowHeight = 150;

  void Show(const UserProfileEvent& e);
  void ShowBot(const BotProfile& bot) override;
  void Hide();
  void AddFriend();
  void RemoveFriend();
  void FreeViewerLook();
  void WatchVideoForViewer();

  const std::string& Uid() const { return _uid; }
  bool ShouldReturnMyProfile() const { return _shouldReturnMyProfile; }
  bool OpenedMyProfile() const { return _openedMyProfile; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void SetFriendButtons();
  void InitializeViewers();
  void ShowFTUEViewer();
  void OpenViewer(const std::string& uid);
  static void SetActive(GameObject* object, bool active);

  std::vector<Models::ViewerModel> _viewerModels;
  std::string _uid;
  bool _shouldReturnMyProfile = false;
  bool _openedMyProfile = false;
};
