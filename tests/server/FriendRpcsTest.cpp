// The friend RPCs: a player's name and picture, and the friend-by-link notice.
#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;

// Checks the two friend RPCs by their answers and by what reaches the other player's socket. A
// link notice must arrive live and also be stored for a later list request, while a refused or
// blocked one reaches nobody.
class FriendRpcs : public ServerFixture {};

TEST_F(FriendRpcs, NameAndPictureOfAnyPlayerAndNothingForAnUnknownOne) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  Send(b, {{"account_update", {{"display_name", "Ayşe"}, {"avatar_url", "https://p/a.png"}}}});
  json answer = json::parse(RpcPayload(a, "getNameAndPP", {{"user_id", b.userId}}));
  EXPECT_EQ(answer, json({{"name", "Ayşe"}, {"pp", "https://p/a.png"}}));
  // Code 5 answers an id that no player has, code 3 an id that is not a string or a payload that
  // is missing.
  EXPECT_EQ(Rpc(a, "getNameAndPP", {{"user_id", "nobody"}})["error"]["code"], 5);
  EXPECT_EQ(Rpc(a, "getNameAndPP", {{"user_id", 5}})["error"]["code"], 3);
  EXPECT_EQ(Rpc(a, "getNameAndPP")["error"]["code"], 3);
}

TEST_F(FriendRpcs, AutoFriendTellsTheOtherPlayerWithCode34OnlyWhenFromIsTheCaller) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  // Nobody may speak for another player: c naming a as the sender is refused and tells b nothing.
  EXPECT_EQ(Rpc(c, "auto_friend", {{"from", a.userId}, {"to", b.userId}})["error"]["code"], 7);
  EXPECT_TRUE(b.peer->Pushes("notifications").empty());

  RpcPayload(a, "auto_friend", {{"from", a.userId}, {"to", b.userId}});
  auto live = b.peer->Pushes("notifications");
  // Exactly one push: the refused call by c above must not have added another.
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]["notifications"][0]["code"], Protocol::kNotificationLinkFriend);
  EXPECT_EQ(live[0]["notifications"][0]["sender_id"], a.userId);
  auto stored = Send(b, {{"notifications_list", {{"limit", 10}}}})["notifications"]["notifications"];
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["code"], Protocol::kNotificationLinkFriend);

  // Here the sender is the caller in each row, so the refusal comes from the target alone: the
  // caller's own id, an unknown one, none, or a number.
  const struct {
    const char* what;
    json payload;
    int code;
  } refused[] = {
      {"own link", {{"from", a.userId}, {"to", a.userId}}, 5},
      {"unknown player", {{"from", a.userId}, {"to", "nobody"}}, 5},
      {"no target", {{"from", a.userId}}, 3},
      {"a number", {{"from", a.userId}, {"to", 7}}, 3},
  };
  for (const auto& row : refused) EXPECT_EQ(Rpc(a, "auto_friend", row.payload)["error"]["code"], row.code) << row.what;

  // A player who blocked the caller hears nothing of the link.
  Send(c, {{"friends_block", {{"ids", {a.userId}}}}});
  RpcPayload(a, "auto_friend", {{"from", a.userId}, {"to", c.userId}});
  // Covers the whole test, since c was not the target of any earlier call.
  EXPECT_TRUE(c.peer->Pushes("notifications").empty());
}
