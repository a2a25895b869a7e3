// Friends, notifications, direct channels, leaderboards, account update and the social link.
#include <ctime>

#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;

// Puts two or three players on one core, lets one of them act through Send, then looks at what the
// others receive as pushes and what each reads back. A relation has two sides that can differ, so
// friend states are read from either player through FriendsOf. Steps within a test build on each
// other: a later count of pushes or stored rows includes what earlier steps caused. Some results
// are also checked in the core's own stores.
class Social : public ServerFixture {
 protected:
  // The null state filters nothing out: requests sent and received, mutual friends and blocked
  // players all come through this one call.
  json FriendsOf(Player& p) { return Send(p, {{"friends_list", {{"limit", 100}, {"state", nullptr}, {"cursor", ""}}}})["friends"]["friends"]; }
};

TEST_F(Social, FriendRequestNotifiesAndAcceptanceMakesBothMutual) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  Send(a, {{"friends_add", {{"ids", {b.userId}}}}});
  auto live = b.peer->Pushes("notifications");
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]["notifications"][0]["code"], Protocol::kNotificationFriendRequest);
  EXPECT_EQ(live[0]["notifications"][0]["sender_id"], a.userId);
  // The single request gives two states, one for each side: sent for a, received for b.
  EXPECT_EQ(FriendsOf(a)[0]["state"], Protocol::kFriendRequestSent);
  EXPECT_EQ(FriendsOf(b)[0]["state"], Protocol::kFriendRequestReceived);
  EXPECT_EQ(FriendsOf(b)[0]["user"]["id"], a.userId);
  auto metadata = json::parse(FriendsOf(b)[0]["user"]["metadata"].get<std::string>());
  EXPECT_TRUE(metadata.contains("last_time"));
  EXPECT_TRUE(metadata.contains("os_player_id"));

  // There is no separate accept message: b adding a back while a's request stands turns both sides
  // mutual. The one push a has by then is the acceptance, since asking sent a nothing.
  Send(b, {{"friends_add", {{"ids", {a.userId}}}}});
  EXPECT_EQ(FriendsOf(a)[0]["state"], Protocol::kFriendMutual);
  EXPECT_EQ(FriendsOf(b)[0]["state"], Protocol::kFriendMutual);
  auto accepted = a.peer->Pushes("notifications");
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0]["notifications"][0]["code"], Protocol::kNotificationFriendAccepted);

  // Stored notifications can be listed and deleted by their owner only.
  auto stored = Send(b, {{"notifications_list", {{"limit", 10}, {"cursor", ""}}}})["notifications"]["notifications"];
  ASSERT_EQ(stored.size(), 1u);
  // The id is right but the row is b's, so this delete must change nothing. Its answer isn't
  // checked, only that b still lists one.
  Send(a, {{"notifications_delete", {{"ids", {stored[0]["id"]}}}}});
  EXPECT_EQ(Send(b, {{"notifications_list", {{"limit", 10}}}})["notifications"]["notifications"].size(), 1u);
  Send(b, {{"notifications_delete", {{"ids", {stored[0]["id"]}}}}});
  EXPECT_TRUE(Send(b, {{"notifications_list", {{"limit", 10}}}})["notifications"]["notifications"].empty());
}

TEST_F(Social, BlockHidesThePlayerAndStopsRequestsAndChat) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  // No friendship is needed first. The block shows in a's list alone; b's stays empty.
  Send(a, {{"friends_block", {{"ids", {b.userId}}}}});
  EXPECT_EQ(FriendsOf(a)[0]["state"], Protocol::kFriendBlocked);
  EXPECT_TRUE(FriendsOf(b).empty());
  Send(b, {{"friends_add", {{"ids", {a.userId}}}}});
  EXPECT_TRUE(a.peer->Pushes("notifications").empty());
  EXPECT_EQ(Send(b, {{"channel_join", {{"target", a.userId}, {"type", 2}}}})["error"]["code"], 7);
  Send(a, {{"friends_delete", {{"ids", {b.userId}}}}});
  EXPECT_TRUE(FriendsOf(a).empty());
  EXPECT_EQ(Send(a, {{"friends_add", {{"ids", {a.userId + "b"}}}}})["error"]["code"], 5) << "a bot is nobody's friend";
}

TEST_F(Social, ChannelMessagesReachBothMembersAndAreKept) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  auto channel = Send(a, {{"channel_join", {{"target", b.userId}, {"type", 2}, {"persistence", true}, {"hidden", false}}}});
  ASSERT_TRUE(channel.contains("channel"));
  const std::string id = channel["channel"]["id"];
  // Each end names the other as target and gets the same id, so the pair shares one channel.
  EXPECT_EQ(Send(b, {{"channel_join", {{"target", a.userId}, {"type", 2}}}})["channel"]["id"], id);
  const std::string content = json{{"message", "Merhaba"}, {"action", "chat"}}.dump();
  auto ack = Send(a, {{"channel_message_send", {{"channel_id", id}, {"content", content}}}});
  ASSERT_TRUE(ack.contains("channel_message_ack"));
  // The sender gets the push as well as the ack, and both carry the same message_id, so the two
  // can be matched.
  for (Player* p : {&a, &b}) {
    auto messages = p->peer->Pushes("channel_message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["sender_id"], a.userId);
    EXPECT_EQ(messages[0]["content"], content);
    EXPECT_EQ(messages[0]["message_id"], ack["channel_message_ack"]["message_id"]);
  }
  EXPECT_EQ(core->channels.CountMessages(id), 1);
  // An outsider cannot write into the pair's channel.
  EXPECT_EQ(Send(c, {{"channel_message_send", {{"channel_id", id}, {"content", content}}}})["error"]["code"], 5);
  EXPECT_TRUE(c.peer->Pushes("channel_message").empty());
}

TEST_F(Social, LeaderboardsRankWithNameAndPicture) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  // 5000 starting chips plus 1000 make the 6000 expected below, which puts b above a's 5000. Score
  // and rank are strings in the answer.
  core->bank.Credit(b.userId, 1000, "test");
  Send(b, {{"account_update", {{"display_name", "Büyük Usta"}, {"avatar_url", "http://test/p.png"}}}});
  auto top = Send(a, {{"leaderboard_records_list", {{"leaderboard_id", "top25"}, {"limit", 25}, {"cursor", ""}}}});
  auto records = top["leaderboard_records"]["records"];
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0]["owner_id"], b.userId);
  EXPECT_EQ(records[0]["score"], "6000");
  EXPECT_EQ(records[0]["rank"], "1");
  auto metadata = json::parse(records[0]["metadata"].get<std::string>());
  EXPECT_EQ(metadata["display_name"], "Büyük Usta");
  EXPECT_EQ(metadata["pp"], "http://test/p.png");

  // The daily and weekly boards count what was won in matches.
  const std::string id = PairedMatch(a, b);
  // b leaving gives a the win, scored as the 100 that Join bets. The 1000 credited to b above was
  // not won in a match, so b has no row on either board.
  Send(b, {{"match_data_send", {{"match_id", id}, {"op_code", 4}, {"data", "{\"leave_game\":true}"}}}});
  for (const char* board : {"top25daily", "top25weekly"}) {
    auto list = Send(a, {{"leaderboard_records_list", {{"leaderboard_id", board}, {"limit", 25}}}});
    auto rows = list["leaderboard_records"]["records"];
    ASSERT_EQ(rows.size(), 1u) << board;
    EXPECT_EQ(rows[0]["owner_id"], a.userId);
    EXPECT_EQ(rows[0]["score"], "100");
  }
}

TEST_F(Social, LinkNeedsARealTokenAndAnAccountLinkedOnceOnly) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  // The token is made directly through the core. It stands for a social account of its own, not
  // yet tied to either device account.
  auto [social, token] = core->socialAccounts.SignIn("Ali Veli", "ali@example.com", std::time(nullptr), 3600);
  EXPECT_EQ(Send(a, {{"link_social", {{"token", "forged"}, {"import", true}}}})["error"]["code"], 7);
  EXPECT_FALSE(Send(a, {{"link_social", {{"token", token}, {"import", true}}}}).contains("error"));
  EXPECT_EQ(core->accounts.Find(a.userId)->facebookId, social.socialId);
  // The same token worked for a, so the refusal comes from its social account being linked
  // already. Only the word "already" is looked for, which leaves the rest of the message free to
  // change.
  auto taken = Send(b, {{"link_social", {{"token", token}, {"import", false}}}});
  ASSERT_TRUE(taken.contains("error"));
  EXPECT_NE(taken["error"]["message"].get<std::string>().find("already"), std::string::npos);
  EXPECT_TRUE(Send(b, {{"unlink_social", {{"token", token}}}}).contains("error")) << "b is not the linked account";
  EXPECT_FALSE(Send(a, {{"unlink_social", {{"token", token}}}}).contains("error"));
  EXPECT_EQ(core->accounts.Find(a.userId)->facebookId, "");
}
