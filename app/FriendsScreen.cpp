// The friends panel (the list with each friend's presence and the add-by-id field), its row
// template, and the friends buttons with their badges on the menu and the open-tables screen.
#include "SceneAssembly.h"
#include "Ui.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Text.h"
#include "screens/UIManager.h"
#include "social/FriendItemModel.h"
#include "social/FriendLink.h"
#include "social/FriendManager.h"

using namespace Ui;

namespace {

constexpr float kRowHeight = 170;
// The odd rows: a shade lighter than the panel's box, so that the rows read apart.
constexpr Color kLightRow = Color::FromBytes(40, 92, 68);

// A friends button with its count badge (hidden until a friend is not offline).
Button* FriendsButton(GameObject* parent, float x, float y, float w, float h, GameObject*& badge, Text*& count) {
  Button* button = MakeButton("FriendsButton", parent, x, y, w, h, "", kButtonDark, kMinText);
  Icon("Icon", button->gameObject(), 0, 14, h * 0.5f, "friends");
  Text* label = button->gameObject()->Find("Label")->GetComponent<Text>();
  label->text = "ARKADAŞLAR";
  label->bold = true;
  label->gameObject()->transform().SetLocalPosition({0, -h / 2 + 22, 0});
  label->gameObject()->rectTransform()->sizeDelta = {w - 8, 36};
  badge = Panel("Badge", button->gameObject(), w / 2 - 12, h / 2 - 12, 52, 52, Color::red(), "", false)->gameObject();
  count = Label("Count", badge, 0, 0, 52, 52, "0", kSmall);
  count->bold = true;
  badge->SetActive(false);
  return button;
}

}  // namespace

void SceneAssembly::BuildFriends() {
  GameObject* root = Screen("Friends", false);
  _screens.push_back(root);
  _screensShown.push_back(false);
  fm->area = root;
  Panel("Shade", root, 0, 0, 1080, 1920, kShade);
  Box("Box", root, 0, -20, 1040, 1780);
  Label("Title", root, 0, 790, 700, 90, "ARKADAŞLAR", kTitle, kGold)->bold = true;
  MakeButton("Close", root, 430, 790, 110, 110, "X", kButtonDark)->onClick.AddListener([this] { um->HideFriendPanel(); });

  // Add by id: the id a friend reads out from the own profile or a link.
  Label("AddHint", root, 0, 680, 960, 50, "ARKADAŞ EKLE (OYUNCU NO)", kSmall, kMuted);
  Image* field = Panel("AddId", root, -120, 600, 720, 100, Color::FromBytes(240, 244, 238));
  auto* input = field->gameObject()->AddComponent<InputField>();
  input->characterLimit = static_cast<int>(FriendLink::kMaxIdLength);
  input->textComponent = Label("Text", field->gameObject(), 0, 0, 690, 90, "", kSmall, Color::black());
  MakeButton("AddButton", root, 360, 600, 220, 100, "EKLE")->onClick.AddListener([this, input] {
    // Typed text is outside input: only something that can be a player id goes to the server.
    if (!FriendLink::IsPlausibleUserId(input->text())) return;
    fm->AddFriend({input->text()});
    input->SetText("");
  });

  GameObject* list = Element("List", root, 0, -180, 1000, 1440);
  fm->scrollView = list->AddComponent<ScrollView>();
  fm->content = Element("Content", list, 0, 0, 1000, 1440);
  fm->scrollView->content = fm->content;
  fm->rowHeight = kRowHeight;

  // One row: picture, name and presence, the invite button, and remove and block.
  GameObject* row = Template("FriendItem");
  row->AddComponent<RectTransform>();
  row->rectTransform()->sizeDelta = {1000, kRowHeight};
  auto* item = row->AddComponent<FriendItemModel>();
  Button* dark = MakeButton("Dark", row, 0, 0, 1000, kRowHeight - 10, "", kPanelDark);
  Button* light = MakeButton("Light", row, 0, 0, 1000, kRowHeight - 10, "", kLightRow);
  item->dark = dark->gameObject();
  item->light = light->gameObject();
  item->mainDark = dark;
  item->main = light;
  Panel("PictureFrame", row, -420, 0, 132, 132, Color::white(), "UI/button", false);
  item->pp = Panel("Picture", row, -420, 0, 120, 120, Color::white(), DownloadImageManager::kDefaultPicture, false);
  item->username = Label("Name", row, -110, 30, 440, 60, "", kBody);
  item->username->alignment = TextAlignment::MiddleLeft;
  item->username->bold = true;
  item->username->bestFit = true;
  item->offOnStatus = Label("Status", row, -110, -35, 440, 50, "", kSmall);
  item->offOnStatus->alignment = TextAlignment::MiddleLeft;
  item->offOnStatus->bold = true;
  item->chip = Label("Chip", row, 0, 0, 10, 10, "", kMinText);
  item->chip->gameObject()->SetActive(false);
  item->joinButton = MakeButton("Join", row, 200, 0, 200, 90, "KATIL", kButton, kCaption);
  item->invite = MakeButton("Invite", row, 200, 0, 220, 100, "DAVET ET", kButton, kCaption);
  item->remove = MakeButton("Remove", row, 410, 35, 160, 64, "SİL", kButtonDark, kMinText);
  item->block = MakeButton("Block", row, 410, -35, 160, 64, "ENGELLE", kButtonDark, kMinText);
  fm->friendItem = row;

  // The buttons that open the panel, on the menu and on the open tables.
  FriendsButton(_menu, -430, 640, 200, 150, fm->friendCountArea, fm->friendCountText)
      ->onClick.AddListener([this] { um->ShowFriendPanel(); });
  FriendsButton(_lobby, 430, 880, 190, 130, fm->friendCountAreaLobby, fm->friendCountTextLobby)
      ->onClick.AddListener([this] { um->ShowFriendPanel(); });
}
