/*
 * Fills and closes the profile screen for the own player, another player or a bot. Show and
 * ShowBot store the shown id in _uid, which then decides the friend buttons and, in Show, the
 * viewer list. OpenViewer, Show and Hide share two flags that lead from a viewer's profile back to
 * the own one, so their order matters.
 */
#include "social/ProfileManager.h"

#include <charconv>

#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/events/UserProfileEvent.h"
#include "core/utils/ChipUtils.h"
#include "economy/IAdManager.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/scene/Transform.h"
#include "social/IFriendManager.h"
#include "social/ViewerItemModel.h"

namespace {

constexpr const char* kLoading = "YÜKLENİYOR";

// A chip count as it comes, parsed as a 32-bit whole number (0 when it is not one), grouped.
std::string FormatChips(const std::string& text) {
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Trailing characters or a value out of range also give 0: "12.5" stops at the point, and
  // "3000000000" exceeds the 32-bit maximum of 2147483647.
  if (ec != std::errc() || ptr != end) value = 0;
  return Utils::ChipUtils::FormatGrouped(value);
}

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void ProfileManager::SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void ProfileManager::Awake() {
  if (back) back->onClick.AddListener([this] { Hide(); });
  if (addFriend) addFriend->onClick.AddListener([this] { AddFriend(); });
  if (deleteFriend) deleteFriend->onClick.AddListener([this] { RemoveFriend(); });
  if (forViewer) forViewer->onClick.AddListener([this] { FreeViewerLook(); });
  if (watchForViewer) watchForViewer->onClick.AddListener([this] { WatchVideoForViewer(); });
}

void ProfileManager::OnEnable() { EventBus::Instance().Subscribe(this, &ProfileManager::Show); }

void ProfileManager::Show(const UserProfileEvent& e) {
  // The return trip in steps: OpenViewer sets _shouldReturnMyProfile, the viewer's Show then sets
  // _openedMyProfile, Hide sees that flag and requests the own profile, and the Show that answers
  // it clears both. The next Hide is then a plain close.
  if (_openedMyProfile) {
    _openedMyProfile = false;
    _shouldReturnMyProfile = false;
  } else if (_shouldReturnMyProfile) {
    _openedMyProfile = true;
  }
  EventBus::Instance().Post(LoadingEvent(false, kLoading));
  _uid = e.Uid();
  SetActive(area, true);
  SetText(username, e.Name());
  SetText(chip, FormatChips(e.Chips()));
  SetText(winCount, e.WinCount());
  SetText(totalCount, e.TotalPlayedCount());
  SetText(loseCount, e.LoseCount());
  _viewerModels = e.ViewerModels();
  if (pp) DownloadImageManager::GetImage(e.PpUrl(), pp);
  SetActive(whoViewProfileArea, _uid == UserModelManager::UserId() && !UserModelManager::IsWhat());
  SetFriendButtons();
  InitializeViewers();
  ShowFTUEViewer();
}

void ProfileManager::ShowBot(const BotProfile& bot) {
  _uid = kBotUid;
  SetActive(area, true);
  SetText(username, bot.username);
  SetText(chip, FormatChips(bot.chip));
  SetText(winCount, bot.winCount);
  SetText(totalCount, bot.totalCount);
  SetText(loseCount, bot.loseCount);
  if (pp) DownloadImageManager::GetImage(bot.imageUrl, pp);
  // The viewers belong to the own profile only.
  SetActive(whoViewProfileArea, false);
  SetFriendButtons();
}

// The own profile shows neither button. A bot, or any other player while fm is null, counts as no
// friend and gets the add button.
void ProfileManager::SetFriendButtons() {
  const bool own = _uid == UserModelManager::UserId();
  const bool isFriend = !own && _uid != kBotUid && fm && fm->IsMyFriend(_uid);
  SetActive(addFriend ? addFriend->gameObject() : nullptr, !own && !isFriend);
  SetActive(deleteFriend ? deleteFriend->gameObject() : nullptr, !own && isFriend);
}

// The buttons swap at once, without waiting for an answer. A bot or an empty id stops after the
// swap, so nothing is sent for it.
void ProfileManager::AddFriend() {
  SetActive(addFriend ? addFriend->gameObject() : nullptr, false);
  SetActive(deleteFriend ? deleteFriend->gameObject() : nullptr, true);
  if (_uid == kBotUid || _uid.empty()) return;
  if (fm) fm->AddFriend({_uid});
  else if (sendFriendRequest) sendFriendRequest({_uid});
}

void ProfileManager::RemoveFriend() {
  SetActive(addFriend ? addFriend->gameObject() : nullptr, true);
  SetActive(deleteFriend ? deleteFriend->gameObject() : nullptr, false);
  if (_uid == kBotUid || _uid.empty()) return;
  if (removeFriend) removeFriend({_uid});
}

void ProfileManager::InitializeViewers() {
  // Rows are reused between calls and only the missing ones are created. With 2 rows and 5
  // viewers, three are added at y -300, -450 and -600 for the default height of 150.
  while (viewerItem && viewerScroll && viewerItemList.size() < _viewerModels.size()) {
    GameObject* row = Instantiate(*viewerItem, viewerScroll);
    row->SetName("Viewer" + std::to_string(viewerItemList.size()));
    row->transform().SetLocalPosition({0, -viewerRowHeight * static_cast<float>(viewerItemList.size()), 0});
    ViewerItemModel* model = row->GetComponent<ViewerItemModel>();
    // Without this exit the list would not grow and the loop would never end.
    if (!model) break;
    viewerItemList.push_back(model);
  }
  for (std::size_t i = 0; i < viewerItemList.size(); ++i) {
    ViewerItemModel* row = viewerItemList[i];
    if (i < _viewerModels.size()) {
      row->gameObject()->SetActive(true);
      const Models::ViewerModel& v = _viewerModels[i];
      row->Initialize(v.UserId, v.PpUrl, v.Username, v.Time, [this](const std::string& id) { OpenViewer(id); });
    } else {
      // Rows left from a longer list are hidden, not destroyed, and serve again later.
      row->gameObject()->SetActive(false);
    }
  }
  SetActive(noViewerText, _viewerModels.empty());
}

void ProfileManager::OpenViewer(const std::string& id) {
  if (requestProfile) requestProfile(id);
  _shouldReturnMyProfile = true;
  EventBus::Instance().Post(LoadingEvent(true, kLoading));
}

void ProfileManager::ShowFTUEViewer() {
  if (PlayerPrefs::HasKey(kFtueViewerKey)) {
    SetActive(ftueViewer, false);
    return;
  }
  SetActive(ftueViewer, true);
  // Stored as soon as the hint is shown, not when it is tapped, so closing the screen without a
  // tap still uses up the first look.
  PlayerPrefs::SetString(kFtueViewerKey, kFtueViewerKey);
  SetActive(forViewer ? forViewer->gameObject() : nullptr, true);
}

void ProfileManager::FreeViewerLook() {
  SetActive(forViewer ? forViewer->gameObject() : nullptr, false);
  SetActive(blur, false);
  SetActive(ftueViewer, false);
}

void ProfileManager::WatchVideoForViewer() {
  if (am) {
    // The callback holds the blur object instead of this, so it reads no member of the manager
    // when the video ends. The blur goes only if the video was watched; the hint below goes at
    // once either way.
    GameObject* cover = blur;
    am->ShowVideoForViewer([cover](bool watched) {
      if (watched && cover) cover->SetActive(false);
    });
  }
  SetActive(ftueViewer, false);
}

void ProfileManager::Hide() {
  SetActive(area, false);
  SetText(username, "");
  SetText(chip, "");
  SetText(winCount, "");
  SetText(loseCount, "");
  SetText(totalCount, "");
  if (pp) pp->sprite = DownloadImageManager::kDefaultPicture;
  // On the way back from a viewer the blur is left as it is, so a look already unlocked survives
  // the round trip. Only a plain close puts it back for the next visit.
  if (_openedMyProfile) {
    EventBus::Instance().Post(LoadingEvent(true, kLoading));
    if (requestProfile) requestProfile(UserModelManager::UserId());
  } else {
    _shouldReturnMyProfile = false;
    SetActive(blur, true);
  }
}
