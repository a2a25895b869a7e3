// The profile screen (viewers, the return to the own profile, friend buttons, the blur and the
// first-time hint) and the leaderboard's tabs, on the real managers with recorded server calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/LoadingEvent.h"
#include "core/events/UserProfileEvent.h"
#include "core/utils/DateUtils.h"
#include "platform/scene/RectTransform.h"
#include "screens/ScreensFixture.h"
#include "social/IFriendManager.h"
#include "social/LeaderboardManager.h"
#include "social/LeaderboardUser.h"
#include "social/ProfileManager.h"
#include "social/ViewerItemModel.h"

using screens_test::ScreensFixture;

namespace {

// Friendship is answered from `friends` alone: AddFriend records ids in `added` and leaves
// `friends` as it was. After a tap on the add button IsMyFriend("u9") is therefore still false,
// and the swap of the two buttons can't come from a changed answer here.
class FakeFriends : public IFriendManager {
 public:
  std::vector<std::string> friends, added;
  void Show() override {}
  void Hide() override {}
  bool IsMyFriend(const std::string& uid) const override {
    return std::find(friends.begin(), friends.end(), uid) != friends.end();
  }
  void AddFriend(const std::vector<std::string>& ids) override { added.insert(added.end(), ids.begin(), ids.end()); }
  void AddLinkFriend(const std::vector<std::string>&) override {}
};

// A profile as the server would report it. The figures are the same for every uid, so tests tell
// profiles apart by the uid, the name made from it and the viewers; "1234567" is the chip count
// that the screen shows as "1,234,567".
UserProfileEvent Profile(const std::string& uid, std::vector<Models::ViewerModel> viewers = {}) {
  return UserProfileEvent(uid, "Name " + uid, "1234567", "3", "2", "5", "", std::move(viewers));
}

// Opens profiles by posting a UserProfileEvent on the bus. The manager's outgoing calls land in
// `requested`, `sent` and `friends.added`, and nothing answers them, so a test that taps something
// has to post the answering profile itself.
class ProfileScreen : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    SignIn(5000, 10);  // the player is "u42"
    // The parent stays inactive until every field below is set, and only then is it switched on,
    // so the manager doesn't start with half of its widgets missing.
    GameObject* controllers = Object("Controllers", nullptr, false);
    pm = GameObject::Create("ProfileManager", controllers)->AddComponent<ProfileManager>();
    area = Object("Profile", nullptr, false);
    pm->area = area;
    pm->username = TextOn("Name", area);
    pm->chip = TextOn("Chips", area);
    pm->winCount = TextOn("Wins", area);
    pm->loseCount = TextOn("Losses", area);
    pm->totalCount = TextOn("Total", area);
    pm->back = ButtonOn("Back", area);
    pm->addFriend = ButtonOn("AddFriend", area);
    pm->deleteFriend = ButtonOn("DeleteFriend", area);
    pm->whoViewProfileArea = Object("Viewers", area);
    pm->viewerScroll = Object("List", pm->whoViewProfileArea);
    pm->noViewerText = Object("NoViewers", pm->whoViewProfileArea);
    pm->blur = Object("Blur", pm->whoViewProfileArea);
    pm->ftueViewer = Object("Ftue", pm->blur, false);
    pm->forViewer = ButtonOn("ForViewer", pm->blur);
    pm->forViewer->gameObject()->SetActive(false);
    // The fixture owns the row template and the manager gets a bare pointer to it, so `_row` has
    // to live as long as rows may still be made from it.
    _row = GameObject::CreateTemplate("Row");
    auto* item = _row->AddComponent<ViewerItemModel>();
    item->username = TextOn("Name", _row.get());
    item->time = TextOn("Time", _row.get());
    item->button = ButtonOn("Button", _row.get());
    pm->viewerItem = _row.get();
    pm->fm = &friends;
    pm->requestProfile = [this](const std::string& uid) { requested.push_back(uid); };
    pm->sendFriendRequest = [this](const std::vector<std::string>& ids) { sent.insert(sent.end(), ids.begin(), ids.end()); };
    // Subscribed before the controllers are switched on, so a loading event posted during their
    // start is recorded too.
    EventBus::Instance().Subscribe(this, &ProfileScreen::OnLoading);
    controllers->SetActive(true);
    Frames();
  }
  void OnLoading(const LoadingEvent& e) { loading.push_back(e.IsActive()); }
  // Looks at the object's own flag and not at its parents', so a button can count as shown while
  // the area around it is hidden.
  bool Shown(GameObject* o) const { return o->activeSelf(); }
  bool Shown(Button* b) const { return b->gameObject()->activeSelf(); }

  ProfileManager* pm = nullptr;
  GameObject* area = nullptr;
  FakeFriends friends;
  std::vector<std::string> requested, sent;
  std::vector<bool> loading;

 private:
  std::unique_ptr<GameObject> _row;
};

}  // namespace

TEST_F(ProfileScreen, TheOwnProfileListsItsViewersAndAViewerTappedThenClosedLeadsBackToIt) {
  // 120 seconds before now gives the "2 dakika önce" expected below. The second viewer's time only
  // has to be valid, as its text isn't checked.
  const std::int64_t now = Utils::DateUtils::UnixNow();
  EventBus::Instance().Post(Profile("u42", {{"Can", "u7", now - 120, ""}, {"Ece", "u8", now - 7200, ""}}));
  EXPECT_TRUE(Shown(area));
  EXPECT_EQ(pm->username->text, "Name u42");
  EXPECT_EQ(pm->chip->text, "1,234,567");
  EXPECT_TRUE(Shown(pm->whoViewProfileArea));
  EXPECT_FALSE(Shown(pm->addFriend)) << "no friend buttons on the own profile";
  EXPECT_FALSE(Shown(pm->deleteFriend));
  // An assertion that stops the test, because the next lines index into the list.
  ASSERT_EQ(pm->viewerItemList.size(), 2u);
  EXPECT_EQ(pm->viewerItemList[0]->username->text, "Can");
  EXPECT_EQ(pm->viewerItemList[0]->time->text, "2 dakika önce");
  EXPECT_FALSE(Shown(pm->noViewerText));

  // A tap on a viewer opens that player's profile; closing it asks for the own profile again.
  pm->viewerItemList[1]->button->Click();
  // Row 1 is Ece, so "u8" is asked for. The request is only recorded; the post that follows plays
  // the server's answer.
  EXPECT_EQ(requested, (std::vector<std::string>{"u8"}));
  EventBus::Instance().Post(Profile("u8"));
  EXPECT_FALSE(Shown(pm->whoViewProfileArea)) << "another player's profile shows no viewers";
  // The manager remembers that this profile was reached from the own one, which is why the close
  // below asks for "u42" and raises the loading cover instead of just closing.
  EXPECT_TRUE(pm->OpenedMyProfile());
  pm->back->Click();
  EXPECT_EQ(requested, (std::vector<std::string>{"u8", "u42"}));
  EXPECT_EQ(loading.back(), true);

  // The own profile again, now without viewers: the pooled rows hide and the no-viewers text shows.
  EventBus::Instance().Post(Profile("u42"));
  // Both marks have to be cleared once the own profile is back. If either survived, the next close
  // could ask for "u42" again, and `requested` would grow past its two entries.
  EXPECT_FALSE(pm->OpenedMyProfile());
  EXPECT_FALSE(pm->ShouldReturnMyProfile());
  EXPECT_EQ(pm->viewerItemList.size(), 2u) << "rows are kept";
  EXPECT_FALSE(Shown(pm->viewerItemList[0]->gameObject()));
  EXPECT_TRUE(Shown(pm->noViewerText));
  pm->back->Click();
  EXPECT_FALSE(Shown(area));
  EXPECT_EQ(requested.size(), 2u) << "an ordinary close asks for nothing";
}

TEST_F(ProfileScreen, AddFriendGoesToTheFriendsManagerOrTheSocketAndABotSendsNothing) {
  EventBus::Instance().Post(Profile("u9"));
  EXPECT_TRUE(Shown(pm->addFriend));
  EXPECT_FALSE(Shown(pm->deleteFriend));
  pm->addFriend->Click();
  EXPECT_EQ(friends.added, (std::vector<std::string>{"u9"}));
  EXPECT_FALSE(Shown(pm->addFriend));
  EXPECT_TRUE(Shown(pm->deleteFriend));

  friends.friends = {"u10"};
  EventBus::Instance().Post(Profile("u10"));
  EXPECT_FALSE(Shown(pm->addFriend)) << "already a friend";
  EXPECT_TRUE(Shown(pm->deleteFriend));

  // Without a friends manager the tap must reach sendFriendRequest, so the id turns up in `sent`
  // and not in `friends.added`.
  pm->fm = nullptr;  // no friends manager in the build: the request goes over the socket
  EventBus::Instance().Post(Profile("u11"));
  pm->addFriend->Click();
  EXPECT_EQ(sent, (std::vector<std::string>{"u11"}));

  // The bot is shown by a direct call, with no event. `fm` is still null here, so a request for
  // the bot would end up in `sent`, which must keep the single "u11" from before.
  pm->ShowBot(BotProfile{"Bot", "2500", "1", "1", "2", ""});
  EXPECT_EQ(pm->Uid(), "1");
  EXPECT_EQ(pm->chip->text, "2,500");
  pm->addFriend->Click();
  EXPECT_TRUE(Shown(pm->deleteFriend));
  EXPECT_EQ(sent.size(), 1u) << "a bot is never sent a request";
}

// The stored "ftueViewer" key carries the state from one opening to the next: the first opening
// finds no key, shows the hint and the free button and leaves the key set, and the second finds it
// and shows only the blur.
TEST_F(ProfileScreen, TheFirstLookIsFreeOnceAndEveryOtherCloseCoversTheViewersAgain) {
  EventBus::Instance().Post(Profile("u42", {{"Can", "u7", 1, ""}}));
  EXPECT_TRUE(Shown(pm->ftueViewer));
  EXPECT_TRUE(Shown(pm->forViewer));
  EXPECT_TRUE(PlayerPrefs::HasKey("ftueViewer"));
  pm->forViewer->Click();
  EXPECT_FALSE(Shown(pm->blur));
  EXPECT_FALSE(Shown(pm->forViewer));
  pm->back->Click();
  EXPECT_TRUE(Shown(pm->blur)) << "closed: the viewers are covered again";

  EventBus::Instance().Post(Profile("u42", {{"Can", "u7", 1, ""}}));
  EXPECT_FALSE(Shown(pm->ftueViewer)) << "the hint shows once";
  EXPECT_FALSE(Shown(pm->forViewer));
  EXPECT_TRUE(Shown(pm->blur));
}

namespace {

// Keeps the latest request's callback in `pending`; a test delivers a board by calling it. Each
// new request replaces the callback, so an earlier tab can't be answered afterwards unless the
// test has saved its own copy.
class LeaderboardScreen : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    GameObject* controllers = Object("Controllers", nullptr, false);
    lm = GameObject::Create("LeaderboardManager", controllers)->AddComponent<LeaderboardManager>();
    lm->area = Object("Leaderboard", nullptr, false);
    lm->allTime = ButtonOn("AllTime", lm->area);
    lm->weekly = ButtonOn("Weekly", lm->area);
    lm->daily = ButtonOn("Daily", lm->area);
    // Rows are pushed in rank order, since the record of rank N is expected in Users[N - 1].
    for (int i = 0; i < LeaderboardManager::kRows; ++i) {
      auto* row = Object("Row" + std::to_string(i), lm->area)->AddComponent<LeaderboardUser>();
      row->nameUI = TextOn("Name", row->gameObject());
      row->chipUI = TextOn("Chips", row->gameObject());
      lm->Users.push_back(row);
    }
    lm->requestLeaderboard = [this](const std::string& id, LeaderboardManager::Callback done) {
      asked.push_back(id);
      pending = std::move(done);
    };
    controllers->SetActive(true);
    Frames();
  }
  // The name shown comes from the "display_name" inside the metadata text. The plain user name is
  // "user" in each record, so a screen that read the wrong field would fail the name checks.
  static Wire::LeaderboardRecord Record(int rank, const std::string& name, std::int64_t score) {
    return {"top25", "u" + std::to_string(rank), "user", score, rank,
            nlohmann::json{{"display_name", name}, {"pp", ""}}.dump()};
  }
  LeaderboardManager* lm = nullptr;
  std::vector<std::string> asked;
  LeaderboardManager::Callback pending;
};

}  // namespace

TEST_F(LeaderboardScreen, EachTabAsksForItsBoardOnceAndBlanksTheRowsPastTheLastRecord) {
  // Old text in each row makes the blanking visible; rows that began empty would pass without it.
  for (int i = 0; i < LeaderboardManager::kRows; ++i) lm->Users[i]->nameUI->text = "old";
  lm->Show();
  ASSERT_EQ(asked, (std::vector<std::string>{"top25"}));
  // Ranks 40 and 0 would map to indices 39 and -1, outside the rows, and must be skipped. The
  // count passed along is 3, and rows from index 3 on end up blank.
  LeaderboardManager::Records records = {Record(1, "Ayşe", 9000), Record(2, "Can", 500), Record(3, "Ece", 20),
                                         Record(40, "Out of range", 1), Record(0, "No rank", 1)};
  pending(records, 3);
  EXPECT_EQ(lm->Users[0]->nameUI->text, "Ayşe");
  EXPECT_EQ(lm->Users[0]->chipUI->text, "9000");
  EXPECT_EQ(lm->Users[2]->nameUI->text, "Ece");
  EXPECT_EQ(lm->Users[3]->nameUI->text, "");
  EXPECT_EQ(lm->Users[24]->nameUI->text, "");

  // Opened again on the same tab: the list stays, nothing is asked.
  lm->Hide();
  lm->Show();
  EXPECT_EQ(asked.size(), 1u);

  // The second tap on the same tab must add no request, even though the first one hasn't been
  // answered yet.
  lm->weekly->Click();
  lm->weekly->Click();
  lm->daily->Click();
  EXPECT_EQ(asked, (std::vector<std::string>{"top25", "top25weekly", "top25daily"}));
  EXPECT_EQ(lm->CurrentButton(), lm->daily);

  // A full board blanks nothing.
  for (int i = 0; i < LeaderboardManager::kRows; ++i) lm->Users[i]->nameUI->text = "kept";
  LeaderboardManager::Records full;
  // Only 24 records come with a count of 25, so the row at index 24 has no record of its own. That
  // it keeps its text shows that it was neither filled nor blanked. `pending` is the daily tab's
  // callback by now.
  for (int r = 1; r <= 24; ++r) full.push_back(Record(r, "P" + std::to_string(r), 100 - r));
  pending(full, 25);
  EXPECT_EQ(lm->Users[23]->nameUI->text, "P24");
  EXPECT_EQ(lm->Users[24]->nameUI->text, "kept");
}
