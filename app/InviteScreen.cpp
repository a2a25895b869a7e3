// Invitations and sharing: the invite-friends panel over the table that waits for a friend (its
// rows, the share button and "İPTAL"), the menu's button that opens a table for a friend, the
// play invitation between friends, the share manager and the administrators' message popup.
#include "SceneAssembly.h"
#include "Ui.h"
#include "lobby/CarouselView.h"
#include "lobby/MatchmakingManager.h"
#include "net/NetworkManager.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "screens/SettingsPanelManager.h"
#include "screens/UIManager.h"
#include "social/InviteFriendManager.h"
#include "social/MessageManager.h"
#include "social/InviteFriendRow.h"
#include "social/SendNotifPopup.h"
#include "social/ShareManager.h"
#include "table/GameManager.h"

using namespace Ui;

namespace {
constexpr int kRows = 6;
constexpr float kRowHeight = 150;

InputField* Field(const std::string& name, GameObject* parent, float y, float h) {
  Image* box = Panel(name, parent, 0, y, 760, h, Color::white());
  auto* field = box->gameObject()->AddComponent<InputField>();
  field->textComponent = Label("Text", box->gameObject(), 0, 0, 740, h - 10, "", kBody, Color::black());
  return field;
}
}  // namespace

void SceneAssembly::BuildInvitations() {
  // --- the invite-friends panel (Table/InviteFriends, made by the table screen) ---------------
  GameObject* panel = _table->Find("InviteFriends");
  Box("Box", panel, 0, -30, 960, 1240);
  Label("Title", panel, 0, 525, 880, 90, "ARKADAŞINI DAVET ET", kTitle, kGold)->bold = true;
  Label("Hint", panel, 0, 455, 880, 50, "Masana çevrimiçi bir arkadaşını çağır", kCaption, kMuted);
  // Six rows in view; a longer list scrolls.
  GameObject* list = Element("List", panel, 0, -20, 880, kRows * kRowHeight);
  auto* scroll = list->AddComponent<ScrollView>();
  GameObject* rows = Element("Content", list, 0, 0, 880, kRows * kRowHeight);
  scroll->content = rows;

  GameObject* rowRoot = Template("InviteFriendRow");
  rowRoot->AddComponent<RectTransform>()->sizeDelta = {880, kRowHeight - 10};
  auto* row = rowRoot->AddComponent<InviteFriendRow>();
  row->dark = Panel("Dark", rowRoot, 0, 0, 880, kRowHeight - 12, kPanelDark, "UI/plate", false)->gameObject();
  row->light = Panel("Light", rowRoot, 0, 0, 880, kRowHeight - 12, Color::white(), "UI/panel", false)->gameObject();
  Panel("PictureFrame", rowRoot, -370, 0, 124, 124, Color::white(), "UI/button", false);
  row->pp = Panel("Picture", rowRoot, -370, 0, 108, 108, Color::white(), DownloadImageManager::kDefaultPicture, false);
  row->username = Label("Name", rowRoot, -70, 0, 420, 70, "", kHeading);
  row->username->alignment = TextAlignment::MiddleLeft;
  row->username->bold = true;
  row->offOnStatus = Label("Status", rowRoot, 280, 0, 300, 60, "", kCaption);
  row->offOnStatus->bold = true;
  row->invite = MakeButton("Invite", rowRoot, 300, 0, 260, 110, "DAVET ET", kButton, kBody);
  row->getImage = [](const std::string& url, Image* image) { DownloadImageManager::GetImage(url, image); };

  auto* ifm = panel->AddComponent<InviteFriendManager>();
  ifm->friendItem = row;
  ifm->content = rows;
  ifm->scrollView = scroll;
  ifm->rowHeight = kRowHeight;
  ifm->nm = nm;
  gm->inviteFriendManager = ifm;
  um->ifm = ifm;

  // The share link and the way out of the table that waits for a friend.
  auto* share = GameObject::Create("ShareManager", _controllers)->AddComponent<ShareManager>();
  nm->sm = share;
  MakeButton("Share", panel, -230, -560, 400, 130, "LİNK PAYLAŞ", kButtonDark)->onClick.AddListener([share] { share->Share(); });
  MakeButton("Cancel", panel, 230, -560, 400, 130, "İPTAL", kButtonDark)->onClick.AddListener([this] {
    gm->CancelGame();
    um->CancelWaitingTable();
  });

  // The player's own lobby table, while nobody has sat down: friends can be invited to it too.
  GameObject* waiting = _table->Find("WaitingForOpponent");
  MakeButton("InviteButton", waiting, 0, -280, 520, 120, "ARKADAŞ DAVET ET", kButton)
      ->onClick.AddListener([this] { um->ShowInviteFriendPanel(); });

  // The play invitation between friends goes through the message manager.
  ifm->mm = messages;

  // --- the menu: a table for a friend, in the current room --------------------------------
  GameObject* foot = _menu->Find("Foot");
  if (GameObject* name = foot->Find("Name")) name->SetActive(false);
  MakeButton("PlayWithFriendButton", foot, 0, 10, 520, 120, "ARKADAŞLA OYNA", kButtonDark, kHeading)
      ->onClick.AddListener([this] { nm->CreateMatchForPlayWithFriend(carouselView->current_index); });

  // --- the administrators' message (opened from the settings panel's hidden area) ----------
  GameObject* notifRoot = GameObject::Create("SendNotif", _popupsRoot);
  notifRoot->AddComponent<RectTransform>()->StretchToParent();
  Panel("Shade", notifRoot, 0, 0, 1080, 1920, kShade);
  Box("Box", notifRoot, 0, 0, 900, 1000);
  Label("Title", notifRoot, 0, 400, 800, 90, "BİLDİRİM GÖNDER", kTitle, kGold)->bold = true;
  auto* notif = notifRoot->AddComponent<SendNotifPopup>();
  Label("UserIdCaption", notifRoot, 0, 315, 760, 44, "OYUNCU NO / BİLDİRİM NO", kSmall, kMuted);
  notif->userId = Field("UserId", notifRoot, 250, 90);
  Label("TitleCaption", notifRoot, 0, 170, 760, 44, "BAŞLIK", kSmall, kMuted);
  notif->title = Field("NotifTitle", notifRoot, 105, 90);
  Label("MessageCaption", notifRoot, 0, 25, 760, 44, "MESAJ", kSmall, kMuted);
  notif->message = Field("Message", notifRoot, -135, 260);
  notif->okButton = MakeButton("Ok", notifRoot, -200, -380, 360, 120, "GÖNDER");
  notif->cancelButton = MakeButton("Cancel", notifRoot, 200, -380, 360, 120, "VAZGEÇ", kButtonDark);
  notif->nm = nm;
  notifRoot->SetActive(false);
  sendNotifPopup = notif;
  settingsPanel->sendNotifArea = notifRoot;
}
