// Invitations and sharing: the reminder push's choice, the friend link, the invite list with its
// once-per-friend guard.
#include <gtest/gtest.h>

#include "LoginData.h"
#include "core/CoreFixture.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/PlayWithFriendFromList.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/utils/Constants.h"
#include "core/TableManager.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/services/LocalShare.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/ScrollView.h"
#include "platform/scene/Text.h"
#include "social/IFriendManager.h"
#include "social/IMessageManager.h"
#include "social/InviteFriendManager.h"
#include "social/InviteFriendRow.h"
#include "social/ReminderPush.h"
#include "social/ShareManager.h"

namespace {

// A fixed present in seconds, used both for the metadata and for the call to Choose, so that an
// away time of 86400 against 86401 is exact and does not depend on the machine's clock.
constexpr std::int64_t kNow = 1'800'000'000;

// The metadata goes in as raw text and is not checked here, so a case can also pass something that
// is not JSON.
Wire::Friend FriendWith(const std::string& id, const std::string& metadata, int state = 0) {
  Wire::Friend f;
  f.user.id = id;
  f.user.metadata = metadata;
  f.state = state;
  return f;
}

// Builds last_time backwards from kNow: Away(10) writes 1799999990. The push id is pasted between
// the quotes without escaping, so it must not contain a quote or a backslash.
std::string Away(std::int64_t seconds, const std::string& pushId = "push") {
  return R"({"last_time":)" + std::to_string(kNow - seconds) + R"(,"os_player_id":")" + pushId + R"("})";
}

// The model is built from the written form of LoginData, not set field by field, so the signed-in
// player takes the same parsing route as a login answer.
void SignIn(const std::string& userId, std::int64_t chips) {
  Wire::LoginData data;
  data.userId = userId;
  data.userName = "Ayşe";
  data.chip = chips;
  UserModelManager::SetUserModel(UserModel::FromLoginData(data.Write()));
}

// Keeps invitations only, each flattened to "uid/bet/roomId", so one string comparison checks all
// three arguments and the vector's size checks how often something was sent.
class RecordingMessages : public IMessageManager {
 public:
  void JoinChat(const std::string&) override {}
  void EndChat() override {}
  void SendChatMessage(const std::string&) override {}
  void SendDuelloRequest() override {}
  bool IsFriendCurrentOpponent() const override { return false; }
  void SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) override {
    sent.push_back(uid + "/" + bet + "/" + std::to_string(roomId));
  }
  std::vector<std::string> sent;
};

class RecordingFriends : public IFriendManager {
 public:
  void Show() override {}
  void Hide() override {}
  bool IsMyFriend(const std::string&) const override { return false; }
  void AddFriend(const std::vector<std::string>&) override {}
  void AddLinkFriend(const std::vector<std::string>& ids) override { linked.push_back(ids); }
  std::vector<std::vector<std::string>> linked;
};

class Invitations : public CoreFixture {
 protected:
  // Rooms are counted from zero, so room 1 is the second table, whose entry amount is 1000. The
  // tables are reset before they are filled and the room is chosen after that, because the room
  // number refers to the list just set.
  void SetUp() override {
    CoreFixture::SetUp();
    Scene::Reset();
    EventBus::Instance().Clear();
    TableManager::Reset();
    TableManager::InitializeTables({{"user_data", {{"tables", {"Çaylak-100-1000", "Amatör-1000-10000"}}}}});
    TableManager::SetCurrentRoom(1);
    SignIn("me-1", 5000);
  }
  void TearDown() override {
    Scene::Reset();
    EventBus::Instance().Clear();
    TableManager::Reset();
    CoreFixture::TearDown();
  }

  // The invite panel as the scene builds it: a row template with its parts, a list, the manager.
  InviteFriendManager* MakePanel(IMessageManager* mm) {
    // The fixture owns the template, because the panel gets only a plain pointer to the row
    // component on it. The parts are children of the template, so the row's references stay within
    // one object tree.
    _template = GameObject::CreateTemplate("Row");
    auto* row = _template->AddComponent<InviteFriendRow>();
    row->username = GameObject::Create("Name", _template.get())->AddComponent<Text>();
    row->offOnStatus = GameObject::Create("Status", _template.get())->AddComponent<Text>();
    row->invite = GameObject::Create("Invite", _template.get())->AddComponent<Button>();
    row->dark = GameObject::Create("Dark", _template.get());
    row->light = GameObject::Create("Light", _template.get());
    panel = GameObject::Create("InviteFriends");
    auto* ifm = panel->AddComponent<InviteFriendManager>();
    ifm->friendItem = row;
    ifm->content = GameObject::Create("List", panel);
    // May be null for a test that sends no invitation.
    ifm->mm = mm;
    return ifm;
  }
  // Asks for activity in the whole hierarchy, so a part under a hidden parent counts as hidden,
  // and so does a null object.
  static bool Shown(GameObject* object) { return object && object->activeInHierarchy(); }

  GameObject* panel = nullptr;

 private:
  std::unique_ptr<GameObject> _template;
};

}  // namespace

TEST(ReminderPushChoice, TheLastFriendAwayMoreThanADayFromTenOClock) {
  struct Case {
    const char* name;
    std::vector<Wire::Friend> friends;
    int hour;
    std::optional<std::string> chosen;
  };
  // The limit is 86400 seconds, 24 hours, and must be exceeded. In the four-friend case a and c
  // are 90000 seconds away and qualify, while b and d do not; c comes later in the list and wins
  // although its state is 2.
  const Case cases[] = {
      {"away exactly a day does not qualify", {FriendWith("a", Away(86400))}, 12, std::nullopt},
      {"a second more does", {FriendWith("a", Away(86401))}, 12, "a"},
      {"no last_time qualifies", {FriendWith("a", R"({"os_player_id":"p"})")}, 12, "a"},
      {"metadata that is no object qualifies", {FriendWith("a", "not json")}, 12, "a"},
      {"the last qualifying in list order, any state",
       {FriendWith("a", Away(90000)), FriendWith("b", Away(10)), FriendWith("c", Away(90000), 2), FriendWith("d", Away(5))},
       12,
       "c"},
      {"before 10:00 nothing", {FriendWith("a", Away(90000))}, 9, std::nullopt},
      {"10:00 is late enough", {FriendWith("a", Away(90000))}, 10, "a"},
      {"nobody away", {FriendWith("a", Away(60)), FriendWith("b", Away(0))}, 15, std::nullopt},
  };
  for (const Case& c : cases) {
    auto chosen = ReminderPush::Choose(c.friends, kNow, c.hour);
    // This has to be an ASSERT: once both sides agree on having a value, reading *c.chosen below
    // is valid whenever chosen is set.
    ASSERT_EQ(chosen.has_value(), c.chosen.has_value()) << c.name;
    if (chosen) {
      EXPECT_EQ(chosen->friendId, *c.chosen) << c.name;
    }
  }
  // The push id comes from the chosen friend's metadata.
  EXPECT_EQ(ReminderPush::Choose({FriendWith("a", Away(90000, "push-a"))}, kNow, 12)->osPlayerId, "push-a");
}

TEST_F(Invitations, TheShareTextEndsWithTheFriendLink) {
  EXPECT_EQ(ShareManager::ShareText(),
            "Zarvento'da kozlarımızı paylaşalım! Tıkla, arkadaşım ol ve kapışalım! \n " + BuildSettings::WebSiteBase() +
                "friend.html?me-1");
  GameObject* object = GameObject::Create("Share");
  // The object is inactive, so the check also shows that a direct Share() call does not need an
  // active object.
  object->SetActive(false);
  auto* share = object->AddComponent<ShareManager>();
  share->Share();
  // The cast is unchecked, so it relies on the fixture having LocalShare installed as the share
  // service. Comparing the whole list also proves that one press shares exactly once.
  auto& sheet = static_cast<LocalShare&>(PlatformServices::Share());
  EXPECT_EQ(sheet.Shared(), std::vector<std::string>{ShareManager::ShareText()});
}

TEST_F(Invitations, TheListOffersOnlineFriendsWithEnoughChipsAndInvitesEachOnceUntilTheNextShow) {
  RecordingMessages messages;
  InviteFriendManager* ifm = MakePanel(&messages);
  UserModelManager::SetMatchBet(1000);
  // The current room asks 1,000 chips.
  ifm->SetFriends({{"f-rich", "Ali", "", PlayerStatus::Online, "5000"},
                   {"f-poor", "Veli", "", PlayerStatus::Online, "999"},
                   {"f-unknown", "Can", "", PlayerStatus::Online, "-1"},
                   {"f-playing", "Ece", "", PlayerStatus::InGame, "9000"},
                   {"f-away", "Nur", "", PlayerStatus::Offline, "9000"}});
  const auto& rows = ifm->Rows();
  ASSERT_EQ(rows.size(), 5u);
  // An empty text stands for an offered friend with no status shown. With a limit of 1000, 5000 is
  // enough, 999 is one short, and -1 is treated like too few chips. The last two friends have
  // 9000, so only their presence can hold them back.
  const std::pair<bool, std::string> expected[] = {
      {true, ""}, {false, "ÇİPİ AZ"}, {false, "ÇİPİ AZ"}, {false, "OYUN OYNUYOR"}, {false, "ÇEVİRİMDIŞI"}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(Shown(rows[i]->invite->gameObject()), expected[i].first) << rows[i]->Uid();
    if (!expected[i].second.empty()) EXPECT_EQ(rows[i]->offOnStatus->text, expected[i].second) << rows[i]->Uid();
    else EXPECT_FALSE(Shown(rows[i]->offOnStatus->gameObject())) << rows[i]->Uid();
  }
  EXPECT_TRUE(Shown(rows[0]->dark) && !Shown(rows[0]->light));
  EXPECT_TRUE(Shown(rows[1]->light) && !Shown(rows[1]->dark));

  rows[0]->invite->onClick.Invoke();
  EXPECT_EQ(rows[0]->offOnStatus->text, "DAVET GÖNDERİLDİ");
  EXPECT_FALSE(Shown(rows[0]->invite->gameObject()));
  // The button is hidden by now, so the row's method is called directly to reach the guard behind
  // it.
  rows[0]->SendInvite();  // pressed again
  ASSERT_EQ(messages.sent, std::vector<std::string>{"f-rich/1000/1"});

  // A rebuild shows the button again, and the guard still holds.
  ifm->OnPlayWithFriendFromList(PlayWithFriendFromList("f-rich", "1000", 1));
  // The arguments are presence, chips and friend id. The rebuild gives the row a fresh button, so
  // the memory of who was invited cannot live in the button's state.
  EventBus::Instance().Post(UpdateFriendStatus("1", "6000", "f-rich"));
  ASSERT_TRUE(Shown(ifm->Rows()[0]->invite->gameObject()));
  ifm->Rows()[0]->SendInvite();
  EXPECT_EQ(messages.sent.size(), 1u);
  // A presence that brings a friend's chips up to the room offers that friend.
  EventBus::Instance().Post(UpdateFriendStatus("1", "1000", "f-poor"));
  // The friend had 999 and now has exactly 1000, which shows that the limit itself is enough.
  EXPECT_TRUE(Shown(ifm->Rows()[1]->invite->gameObject()));

  // Disabled, the panel hears no invitation; Show starts a new round of invitations.
  panel->SetActive(false);
  // f-poor has not been invited yet, so the once-per-friend guard would let this through. The
  // count staying at 1 is therefore due to the disabled panel alone.
  EventBus::Instance().Post(PlayWithFriendFromList("f-poor", "1000", 1));
  EXPECT_EQ(messages.sent.size(), 1u);
  panel->SetActive(true);
  ifm->Show();
  // The same friend was refused a second invitation before Show; now an identical entry is added
  // to the record.
  ifm->SendPlayTogether("f-rich");
  EXPECT_EQ(messages.sent, (std::vector<std::string>{"f-rich/1000/1", "f-rich/1000/1"}));
}

TEST_F(Invitations, ACancelledFriendTableSetsThePlayerOnlineAndForgetsTheSavedMatch) {
  InviteFriendManager* ifm = MakePanel(nullptr);
  PlayerPrefs::SetString(NetworkManager::MATCH_ID, "m1");
  // The call that must keep the saved match comes first, since after Hide(true) there would be
  // nothing left to compare.
  ifm->Hide(false);
  EXPECT_TRUE(PlayerPrefs::HasKey(NetworkManager::MATCH_ID));
  ifm->Hide(true);
  EXPECT_FALSE(PlayerPrefs::HasKey(NetworkManager::MATCH_ID));
}

TEST_F(Invitations, AListLongerThanItsViewScrollsToItsLastRowAndARebuildKeepsThePlace) {
  InviteFriendManager* ifm = MakePanel(nullptr);
  // Six rows fill the 900 units of the view. Nine rows need 1350, so the list can travel 450,
  // which is exactly three rows.
  constexpr float kRow = 150;
  // Six rows in view, as the scene builds it.
  panel->AddComponent<RectTransform>()->sizeDelta = {880, 1200};
  GameObject* list = GameObject::Create("View", panel);
  list->AddComponent<RectTransform>()->sizeDelta = {880, 6 * kRow};
  ifm->scrollView = list->AddComponent<ScrollView>();
  // Replaces the plain list from MakePanel with one inside the scroll view. The panel and the
  // scroll view must point at the same content object, or the rows would be built in one place and
  // scrolled in another.
  ifm->content = GameObject::Create("Content", list);
  ifm->content->AddComponent<RectTransform>()->sizeDelta = {880, 6 * kRow};
  ifm->scrollView->content = ifm->content;
  ifm->rowHeight = kRow;
  // A row is 140 high in a pitch of 150. The 10 left over are split above and below it, hence the
  // 5 in the checks of the first and last row.
  ifm->friendItem->gameObject()->AddComponent<RectTransform>()->sizeDelta = {880, kRow - 10};
  const Rect view = list->rectTransform()->canvasRect();
  // The whole row has to lie within the view; half a unit of tolerance absorbs rounding in the
  // layout.
  auto inView = [&](InviteFriendRow* row) {
    Rect r = row->gameObject()->rectTransform()->canvasRect();
    return r.yMin() >= view.yMin() - 0.5f && r.yMax() <= view.yMax() + 0.5f;
  };

  std::vector<InviteFriendManager::Entry> friends;
  for (int i = 0; i < 9; ++i)
    friends.push_back({"f" + std::to_string(i), "Arkadaş " + std::to_string(i), "", PlayerStatus::Online, "5000"});
  ifm->Show();
  ifm->SetFriends(friends);
  const auto& rows = ifm->Rows();
  ASSERT_EQ(rows.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(inView(rows[i]), i < 6) << "before scrolling, row " << i;
  EXPECT_NEAR(rows[0]->gameObject()->rectTransform()->canvasRect().yMax(), view.yMax() - 5, 0.5f) << "the first row at the top";

  // 10000 is far beyond the 450 available, so the result depends on the clamp: rows 3 to 8 are in
  // view and 0 to 2 have left it.
  ifm->scrollView->ScrollBy({0, 10'000});  // a long drag up: as far as the list goes
  for (int i = 0; i < 9; ++i) EXPECT_EQ(inView(rows[i]), i >= 3) << "scrolled to the end, row " << i;
  EXPECT_NEAR(rows[8]->gameObject()->rectTransform()->canvasRect().yMin(), view.yMin() + 5, 0.5f) << "the last row at the bottom";
  ASSERT_TRUE(Shown(rows[8]->invite->gameObject()));

  // A presence rebuilds the rows: the list stays where the player scrolled it.
  EventBus::Instance().Post(UpdateFriendStatus("2", "5000", "f0"));
  EXPECT_TRUE(inView(ifm->Rows()[8]));
  // The changed text proves that the rows really were rebuilt, without which the check of the
  // scroll place would mean nothing.
  EXPECT_EQ(ifm->Rows()[0]->offOnStatus->text, "OYUN OYNUYOR");
  // Opened again, it starts from the top; a short list does not scroll at all.
  ifm->Show();
  // No new list was set after this Show, so the nine old rows are still there and only the
  // position has changed.
  EXPECT_TRUE(inView(ifm->Rows()[0]));
  EXPECT_FALSE(inView(ifm->Rows()[8]));
  // Three rows take 450 of the 900 units, so the same long drag must leave them where they are.
  friends.resize(3);
  ifm->SetFriends(friends);
  ifm->scrollView->ScrollBy({0, 10'000});
  for (InviteFriendRow* row : ifm->Rows()) EXPECT_TRUE(inView(row)) << row->Uid();
  EXPECT_NEAR(ifm->Rows()[0]->gameObject()->rectTransform()->canvasRect().yMax(), view.yMax() - 5, 0.5f);
}
