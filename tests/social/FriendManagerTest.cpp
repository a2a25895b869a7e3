// The friend list, presence, requests, notifications and the friend-by-link flow, against the
// scripted game server through a connected NetworkManager.
#include <gtest/gtest.h>

#include "MatchRpcPayloads.h"
#include "core/events/LoginResponse.h"
#include "core/events/SomeoneWantBeFriendRequest.h"
#include "core/events/SomeoneWantBeFriendResponse.h"
#include "core/events/UpdateInviteFriendListEvent.h"
#include "net/NetworkManagerFixture.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "social/FriendItemModel.h"
#include "social/FriendManager.h"

using nlohmann::json;
using namespace nmtest;

namespace {

json FriendJson(const std::string& id, int state, const std::string& name = "") {
  return {{"user", {{"id", id}, {"username", "user-" + id}, {"display_name", name.empty() ? "Ad " + id : name},
                    {"avatar_url", "http://p/" + id}}},
          {"state", state}};
}

json FriendListJson(const std::vector<json>& friends) { return {{"friends", friends}, {"cursor", ""}}; }

std::string StatusText(int state, const std::string& chip) {
  return json{{"status", std::to_string(state)}, {"chip", chip}}.dump();
}

class FriendManagerTest : public NetworkManagerFixture {
 protected:
  void SetUp() override {
    NetworkManagerFixture::SetUp();
    Server().Answer("friends_list", FriendListJson({}));
    Server().AnswerRpc("getNameAndPP", R"({"name":"Zeynep","pp":"http://p/z"})");
    Server().Answer("notifications_list", json{{"notifications", json::array()}, {"cursor", ""}});
  }

  // The manager with a row template like the panel's; created before the connection, so that
  // the first login reaches it.
  void Start() {
    row = GameObject::CreateTemplate("FriendItem");
    row->AddComponent<RectTransform>();
    auto* item = row->AddComponent<FriendItemModel>();
    auto child = [&](const char* name) {
      GameObject* o = GameObject::Create(name, row.get());
      o->AddComponent<RectTransform>();
      return o;
    };
    item->dark = child("Dark");
    item->light = child("Light");
    item->mainDark = item->dark->AddComponent<Button>();
    item->main = item->light->AddComponent<Button>();
    item->pp = child("Picture")->AddComponent<Image>();
    item->username = child("Name")->AddComponent<Text>();
    item->offOnStatus = child("Status")->AddComponent<Text>();
    item->joinButton = child("Join")->AddComponent<Button>();
    item->invite = child("Invite")->AddComponent<Button>();
    item->remove = child("Remove")->AddComponent<Button>();
    item->block = child("Block")->AddComponent<Button>();

    GameObject* root = GameObject::Create("FriendManager");
    fm = root->AddComponent<FriendManager>();
    fm->area = GameObject::Create("Area", root);
    fm->content = GameObject::Create("Content", fm->area);
    fm->content->AddComponent<RectTransform>();
    fm->friendItem = row.get();
    fm->friendCountArea = GameObject::Create("Badge", root);
    fm->friendCountText = fm->friendCountArea->AddComponent<Text>();
    fm->rowHeight = 100;
    fm->openProfile = [this](const std::string& uid) { openedProfiles.push_back(uid); };
    StartManager();
    fm->nm = nm;
    // The login ran before the link was set: its event again, as the next login brings it.
    EventBus::Instance().Post(LoginResponse());
    Run(0.2);
  }

  void Presence(const std::string& uid, int state, const std::string& chip = "5000") {
    Socket().PushStatusPresence({{{uid, "s-" + uid, "n", StatusText(state, chip)}}, {}});
    Run(0.1);
  }
  void Notify(const std::string& id, int code, const std::string& sender) {
    Socket().PushNotification({id, "subject", R"({"username":"x"})", code, sender, 1700000000});
    Run(0.1);
  }
  std::vector<std::string> Uids() const {
    std::vector<std::string> uids;
    for (auto* r : fm->Rows()) uids.push_back(r->Uid());
    return uids;
  }
  FriendItemModel* RowOf(const std::string& uid) const {
    for (auto* r : fm->Rows())
      if (r->Uid() == uid) return r;
    return nullptr;
  }
  std::vector<json> Sent(const char* key) { return Socket().SentBodies(key); }

  std::unique_ptr<GameObject> row;
  FriendManager* fm = nullptr;
  std::vector<std::string> openedProfiles;
};

}  // namespace

TEST_F(FriendManagerTest, OnlyMutualFriendsAreListedAllOfflineAndEveryRelationIsFollowed) {
  Server().Answer("friends_list", FriendListJson({FriendJson("f1", 0), FriendJson("p1", 1), FriendJson("r1", 2),
                                                  FriendJson("b1", 3), FriendJson("f2", 0)}));
  Recorder<UpdateInviteFriendListEvent> rebuilt;
  Start();
  auto lists = Sent("friends_list");
  ASSERT_FALSE(lists.empty());
  EXPECT_EQ(lists.back()["limit"], 100);
  EXPECT_TRUE(lists.back()["state"].is_null());
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f1", "f2"}));
  for (auto* r : fm->Rows()) {
    EXPECT_EQ(r->offOnStatus->text, "ÇEVİRİMDIŞI");
    EXPECT_EQ(r->Chip(), -1);
  }
  EXPECT_EQ(fm->Rows()[0]->username->text, "Ad f1");
  // Even rows on the dark background, odd ones on the light.
  EXPECT_TRUE(fm->Rows()[0]->dark->activeSelf());
  EXPECT_FALSE(fm->Rows()[0]->light->activeSelf());
  EXPECT_TRUE(fm->Rows()[1]->light->activeSelf());
  auto follows = Sent("status_follow");
  ASSERT_FALSE(follows.empty());
  EXPECT_EQ(follows.back()["user_ids"], json({"f1", "p1", "r1", "b1", "f2"}));
  EXPECT_FALSE(fm->friendCountArea->activeSelf());
  EXPECT_GE(rebuilt.count(), 1u);
  EXPECT_TRUE(fm->IsMyFriend("f2"));
  EXPECT_FALSE(fm->IsMyFriend("p1"));
}

TEST_F(FriendManagerTest, PresenceMovesARowIntoItsStateGroupKeepingTheEarlierOrder) {
  Server().Answer("friends_list", FriendListJson({FriendJson("f1", 0), FriendJson("f2", 0), FriendJson("f3", 0),
                                                  FriendJson("f4", 0)}));
  Start();
  Presence("f3", 2);
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f3", "f1", "f2", "f4"}));
  Presence("f4", 1);
  Presence("f2", 1);
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f3", "f4", "f2", "f1"}));
  EXPECT_EQ(fm->friendCountText->text, "3");
  EXPECT_TRUE(fm->friendCountArea->activeSelf());

  // The same state again rebuilds nothing: the rows are the very same objects.
  const std::vector<FriendItemModel*> before = fm->Rows();
  Presence("f4", 1, "7000");
  EXPECT_EQ(fm->Rows(), before);
  EXPECT_EQ(RowOf("f4")->Chip(), 7000);

  // The friend's last socket goes: offline at once, where the earlier order puts it among the
  // offline ones (it stood before f1).
  Socket().PushStatusPresence({{}, {{"f3", "s-f3", "n", StatusText(2, "5000")}}});
  Run(0.1);
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f4", "f2", "f3", "f1"}));
  EXPECT_EQ(RowOf("f3")->offOnStatus->text, "ÇEVİRİMDIŞI");
  EXPECT_EQ(fm->friendCountText->text, "2");
}

TEST_F(FriendManagerTest, RowLabelsFollowStateAndChips) {
  Server().Answer("friends_list", FriendListJson({FriendJson("f1", 0)}));
  Start();  // the player has 5000 chips; rooms from 100, 1000 and 10000
  struct Case {
    int state;
    std::string chip;
    std::string label;  // "" : the label is hidden and the invite button shown
    Color color;
  } cases[] = {
      {2, "5000", "OYUN OYNUYOR", FriendItemModel::kInGameColor},
      {1, "", "ÇİP HESAPLANIYOR", Color::green()},
      {1, "50", "ÇİPİ AZ", Color::green()},
      {1, "5000", "", Color::green()},
      {0, "5000", "ÇEVİRİMDIŞI", Color::red()},
  };
  for (const Case& c : cases) {
    // The first presence with a new state rebuilds the row with the chips it carried.
    Presence("f1", c.state, c.chip);
    FriendItemModel* r = RowOf("f1");
    ASSERT_NE(r, nullptr);
    SCOPED_TRACE(std::to_string(c.state) + "/" + c.chip);
    EXPECT_FALSE(r->joinButton->gameObject()->activeSelf());
    if (c.label.empty()) {
      EXPECT_FALSE(r->offOnStatus->gameObject()->activeSelf());
      EXPECT_TRUE(r->invite->gameObject()->activeSelf());
    } else {
      EXPECT_TRUE(r->offOnStatus->gameObject()->activeSelf());
      EXPECT_EQ(r->offOnStatus->text, c.label);
      EXPECT_TRUE(r->offOnStatus->color == c.color);
      EXPECT_FALSE(r->invite->gameObject()->activeSelf());
    }
    Presence("f1", 0, "");  // back to offline between the cases
  }
}

TEST_F(FriendManagerTest, PlayTogetherTableIsTheCheaperOfTheTwoSuitableRooms) {
  Start();
  // Rooms Çaylak 100, Usta 1000, Kral 10000 (×20 for the upper bound).
  struct Case {
    std::int64_t own;
    std::int32_t friendChips;
    int expected;
  } cases[] = {
      {5000, -1, -1},     // not received yet
      {5000, 50, -1},     // the friend cannot afford the cheapest room
      {5000, 500, 0},     // the friend's room is the cheaper
      {5000, 5000, 1},    // the same room
      {5000, 60000, 1},   // the player's room is the cheaper
      {50, 5000, -1},     // the player has no room
  };
  FriendItemModel item;
  for (const Case& c : cases) {
    UserModelManager::SetChips(c.own);
    item.SetChip(c.friendChips);
    EXPECT_EQ(item.PlayTogetherTableId(), c.expected) << c.own << " / " << c.friendChips;
  }
}

TEST(FriendItemModel, ChipTextsAreRead32BitWithRichFriendsKeptRich) {
  const std::pair<std::string, std::int32_t> cases[] = {
      {"", -1}, {"5000", 5000}, {"0", 0}, {"12abc", -1}, {"1.5", -1}, {" 7", -1},
      {"2147483647", 2147483647}, {"9000000000", 2147483647}, {"-20", -20},
  };
  for (const auto& [text, chip] : cases) EXPECT_EQ(FriendItemModel::ParseChip(text), chip) << text;
}

TEST_F(FriendManagerTest, TheInviteButtonOfARowOpensAFriendTableAndATapOnTheRowOpensTheProfile) {
  Server().Answer("friends_list", FriendListJson({FriendJson("f1", 0)}));
  Start();
  Presence("f1", 1, "500");
  // The first row shows the dark background: its button takes the tap; the light one is hidden.
  EXPECT_TRUE(RowOf("f1")->mainDark->Click());
  EXPECT_FALSE(RowOf("f1")->main->Click());
  EXPECT_EQ(openedProfiles, (std::vector<std::string>{"f1"}));
  Socket().ClearSent();
  ASSERT_TRUE(RowOf("f1")->invite->Click());
  Run(0.5);
  // The friend's 500 chips suit the cheapest room, the player's 5000 the next: the cheaper one.
  auto calls = Socket().SentRpcPayloads("playWithFriend");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].value_or(""), (Wire::PlayWithFriendPayload{0, "u1"}.Write().dump()));
}

TEST_F(FriendManagerTest, RequestsGoToTheServerExceptToBotsAndThePlayer) {
  Start();
  Socket().ClearSent();
  fm->AddFriend({"u1"});   // the player
  fm->AddFriend({"u1x"});  // a bot: the player's id and one character
  fm->AddLinkFriend({"u1"});
  fm->AddLinkFriend({"u1x"});
  fm->RemoveFriend({"u1x"});
  fm->BlockFriend({"u1x"});
  Run(0.5);
  EXPECT_TRUE(Socket().Sent().empty());

  fm->AddFriend({"f9"});
  Run(0.2);
  ASSERT_EQ(Sent("friends_add").size(), 1u);
  EXPECT_EQ(Sent("friends_add")[0]["ids"], json({"f9"}));
  EXPECT_TRUE(Sent("friends_list").empty()) << "a request does not reload the list";

  fm->RemoveFriend({"f8"});
  fm->BlockFriend({"f7"});
  Run(0.2);
  EXPECT_EQ(Sent("friends_delete").at(0)["ids"], json({"f8"}));
  EXPECT_EQ(Sent("friends_block").at(0)["ids"], json({"f7"}));
  EXPECT_EQ(Sent("friends_list").size(), 2u);
  EXPECT_TRUE(Logged("Player removing this player. UID : f8"));
  EXPECT_TRUE(Logged("Player blocking this player. UID : f7"));
}

TEST_F(FriendManagerTest, AReceivedRequestIsAskedRefusedOrAcceptedByItself) {
  Start();
  Recorder<SomeoneWantBeFriendRequest> asked;
  Notify("n1", -2, "f1");
  ASSERT_EQ(asked.count(), 1u);
  EXPECT_EQ(asked.last().DisplayName(), "Zeynep");
  EXPECT_EQ(asked.last().PpUrl(), "http://p/z");
  EXPECT_EQ(asked.last().SenderId(), "f1");
  EXPECT_EQ(asked.last().NotificationId(), "n1");
  EXPECT_EQ(json::parse(Socket().SentRpcPayloads("getNameAndPP").back().value()), json({{"user_id", "f1"}}));

  // Accepting: the request is answered, its notice deleted and the list reloaded.
  Socket().ClearSent();
  fm->AcceptFriendRequest("f1", "n1");
  Run(0.2);
  EXPECT_EQ(Sent("friends_add").at(0)["ids"], json({"f1"}));
  EXPECT_EQ(Sent("notifications_delete").at(0)["ids"], json({"n1"}));
  EXPECT_EQ(Sent("friends_list").size(), 1u);

  // Friend invites switched off: refused without asking.
  PlayerPrefs::SetString("is_open_friend_invite", "0");
  Socket().ClearSent();
  Notify("n2", -2, "f2");
  EXPECT_EQ(asked.count(), 1u);
  EXPECT_EQ(Sent("friends_delete").at(0)["ids"], json({"f2"}));
  EXPECT_EQ(Sent("notifications_delete").at(0)["ids"], json({"n2"}));
  EXPECT_TRUE(Sent("friends_list").empty());

  // A link notice (34) makes the next request of that sender accepted, once, even switched off.
  Socket().ClearSent();
  Notify("n3", 34, "f3");
  EXPECT_EQ(fm->AutoAcceptFromUid(), "f3");
  Notify("n4", -2, "f3");
  EXPECT_EQ(Sent("friends_add").at(0)["ids"], json({"f3"}));
  EXPECT_TRUE(fm->AutoAcceptFromUid().empty());
  EXPECT_TRUE(Logged("Player accept this player friend request for auto accept. UID : f3"));
  Notify("n5", -2, "f3");
  EXPECT_EQ(Sent("friends_delete").at(0)["ids"], json({"f3"}));
  EXPECT_EQ(asked.count(), 1u);
}

TEST_F(FriendManagerTest, AFailedNameLookupLeavesTheRequestUnanswered) {
  Server().FailRpc("getNameAndPP", Error{"no such player", 5});
  Start();
  Recorder<SomeoneWantBeFriendRequest> asked;
  Socket().ClearSent();
  Notify("n1", -2, "f1");
  EXPECT_EQ(asked.count(), 0u);
  EXPECT_TRUE(Sent("notifications_delete").empty());
  EXPECT_TRUE(Sent("friends_add").empty());
}

TEST_F(FriendManagerTest, OtherNoticesAreDeletedInOneCallWithTheLastOne) {
  Server().Answer("notifications_list", json{{"notifications",
                                         {Notification{"a", "s", "{}", 1, "x", 1}.Write(),
                                          Notification{"b", "s", "{}", 7, "x", 2}.Write(),
                                          Notification{"c", "s", "{}", -3, "f1", 3}.Write()}},
                                        {"cursor", ""}});
  Start();
  // Stored notices arrive with the login: the last one is an acceptance, so "a" and "b" wait.
  auto deletes = Sent("notifications_delete");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]["ids"], json({"c"}));
  EXPECT_EQ(Socket().SentBodies("notifications_list").at(0)["limit"], 10);
  // A live one of another code is the end: it goes together with the two that waited.
  Socket().ClearSent();
  Notify("d", 9, "x");
  deletes = Sent("notifications_delete");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0]["ids"], json({"a", "b", "d"}));
}

TEST_F(FriendManagerTest, AnAcceptedRequestIsToldUnlessItCameFromAFriendLink) {
  Start();
  Recorder<SomeoneWantBeFriendResponse> told;
  Notify("n1", -3, "f1");
  EXPECT_EQ(told.count(), 1u);
  EXPECT_EQ(Sent("notifications_delete").back()["ids"], json({"n1"}));

  fm->AddLinkFriend({"f2"});
  Run(0.2);
  EXPECT_TRUE(fm->IsAutoFriend());
  Notify("n2", -3, "f2");
  EXPECT_EQ(told.count(), 1u) << "the link friend's acceptance shows no popup";
  EXPECT_FALSE(fm->IsAutoFriend());
  Notify("n3", -3, "f4");
  EXPECT_EQ(told.count(), 2u);
}

TEST_F(FriendManagerTest, ALinkFriendIsShownPendingUntilTheServerListsItThenTheRecordGoes) {
  Start();
  Socket().ClearSent();
  fm->AddLinkFriend({"f2"});
  Run(0.2);
  ASSERT_EQ(Socket().SentRpcPayloads("auto_friend").size(), 1u);
  EXPECT_EQ(json::parse(Socket().SentRpcPayloads("auto_friend")[0].value()), json({{"from", "u1"}, {"to", "f2"}}));
  EXPECT_EQ(Sent("friends_add").at(0)["ids"], json({"f2"}));
  EXPECT_EQ(PlayerPrefs::GetString("autoFriendName"), "Zeynep");
  EXPECT_EQ(PlayerPrefs::GetString("autoFriendPp"), "http://p/z");
  ASSERT_EQ(Uids(), (std::vector<std::string>{"f2"}));
  EXPECT_EQ(fm->Rows()[0]->offOnStatus->text, "ÇEVİRİMDIŞI");
  EXPECT_EQ(fm->Rows()[0]->Chip(), 0);
  EXPECT_TRUE(fm->IsMyFriend("f2"));
  EXPECT_FALSE(fm->friendCountArea->activeSelf()) << "the pending row is not counted";

  // A reload before the friendship keeps the pending row; the one that lists it ends the record.
  fm->GetAllFriends(false);
  Run(0.2);
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f2"}));
  Socket().Answer("friends_list", FriendListJson({FriendJson("f2", 0, "Zeynep")}));
  fm->GetAllFriends(false);
  Run(0.2);
  EXPECT_EQ(Uids(), (std::vector<std::string>{"f2"}));
  EXPECT_FALSE(PlayerPrefs::HasKey("autoFriendUid"));
  EXPECT_FALSE(PlayerPrefs::HasKey("autoFriendName"));
  EXPECT_EQ(fm->Rows()[0]->Chip(), -1) << "a real row, not the pending one";
}

TEST_F(FriendManagerTest, ARefusedLinkCallChangesNothing) {
  Server().FailRpc("auto_friend", Error{"no such player", 5});
  Start();
  Socket().ClearSent();
  fm->AddLinkFriend({"f2"});
  Run(0.2);
  EXPECT_FALSE(fm->IsAutoFriend());
  EXPECT_TRUE(Sent("friends_add").empty());
  EXPECT_TRUE(fm->Rows().empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("autoFriendUid"));
}

TEST_F(FriendManagerTest, ALinkFriendsRequestStoredWhileAwayIsAcceptedAtTheNextLogin) {
  // Away while the link was opened: the notice and the request wait on the server, in order.
  Server().Answer("notifications_list", json{{"notifications",
                                              {Notification{"n1", "s", "{}", 34, "f3", 1}.Write(),
                                               Notification{"n2", "s", "{}", -2, "f3", 2}.Write()}},
                                             {"cursor", ""}});
  Recorder<SomeoneWantBeFriendRequest> asked;
  Start();
  EXPECT_EQ(asked.count(), 0u);
  EXPECT_EQ(Sent("friends_add").at(0)["ids"], json({"f3"}));
  std::vector<json> deleted;
  for (const json& body : Sent("notifications_delete")) deleted.push_back(body["ids"]);
  EXPECT_EQ(deleted, (std::vector<json>{json({"n1"}), json({"n2"})}));
}
