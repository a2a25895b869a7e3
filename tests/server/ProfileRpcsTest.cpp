// The profile RPCs on the real server core: who looked at a profile is recorded and shown to its
// owner only; a device moves to a social-linked account only with that account's token and only
// when it is the caller's own device; the sign-in prize is paid once, as one ledger row.
#include <ctime>
#include <set>

#include "ServerFixture.h"

using nlohmann::json;

namespace {

// The tests act through the RPCs and then look at core directly, so a reply that claims success
// without the stored change behind it does not pass.
class ProfileRpcs : public ServerFixture {
 protected:
  json Profile(Player& who, const std::string& id) { return json::parse(RpcPayload(who, "profile", {{"id", id}})); }
  // Reads the first data entry only. The json is const, so a missing key is not created on access:
  // pass the reply of a profile request that succeeded, not an error.
  static json Viewers(const json& profile) { return profile["user_data"]["data"][0]["value"]["viewers"]; }
  // The name is the same for each call, so the email is what tells two social accounts apart.
  std::string SocialToken(const std::string& email, std::string* socialId = nullptr) {
    auto [account, token] = core->socialAccounts.SignIn("Ayşe Yılmaz", email, std::time(nullptr), 3600);
    if (socialId) *socialId = account.socialId;
    return token;
  }
  std::int64_t LedgerRows(const Player& p, const std::string& reason) {
    // Bind positions start at 1 while result columns start at 0. COUNT(*) yields a row even when
    // nothing matches, so one Step is enough and the answer is then 0.
    auto s = core->db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ? AND reason = ?");
    s.Bind(1, p.userId).Bind(2, reason);
    s.Step();
    return s.Int(0);
  }
};

}  // namespace

TEST_F(ProfileRpcs, AnOpenedProfileRecordsItsViewerAndOnlyTheOwnerSeesTheViewers) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  // Looking at the own profile records nothing.
  EXPECT_TRUE(Viewers(Profile(a, a.userId)).empty());

  // b's look is recorded by this same request, yet the reply must hold an empty list because the
  // caller is not the owner.
  json seenByB = Profile(b, a.userId);
  EXPECT_EQ(seenByB["user_data"]["data"][0]["user_id"], a.userId);
  EXPECT_EQ(seenByB["user_data"]["chip"], Chips(a));
  EXPECT_TRUE(Viewers(seenByB).empty()) << "another player's viewers are not shown";
  Profile(c, a.userId);
  Profile(b, a.userId);  // a second look refreshes b's row, it does not add one

  // Three looks by two other players, b twice and c once, must give two entries. a's own look at
  // the start must not appear as a third.
  json own = Viewers(Profile(a, a.userId));
  ASSERT_EQ(own.size(), 2u) << own.dump();
  // Compared as a set, so the test does not fix the order in which viewers are listed.
  std::set<std::string> ids{own[0]["uid"].get<std::string>(), own[1]["uid"].get<std::string>()};
  EXPECT_EQ(ids, (std::set<std::string>{b.userId, c.userId}));
  EXPECT_FALSE(own[0]["name"].get<std::string>().empty());
  EXPECT_GT(own[1]["time"].get<std::int64_t>(), 0);
  EXPECT_TRUE(Viewers(Profile(b, b.userId)).empty()) << "a viewer is recorded under the profile looked at";
}

TEST_F(ProfileRpcs, BadProfileRequestsAreRefused) {
  Player a = NewPlayer("device-aaaaaaaa");
  // A missing, non-string or empty id is refused with 3 before any player matters; a well-formed
  // id that belongs to nobody gets 5.
  const std::pair<json, int> cases[] = {
      {json::object(), 3}, {{{"id", 5}}, 3}, {{{"id", ""}}, 3}, {{{"id", "no-such-player"}}, 5}};
  for (const auto& [payload, code] : cases) EXPECT_EQ(Rpc(a, "profile", payload)["error"]["code"], code) << payload;
}

TEST_F(ProfileRpcs, ReplaceDeviceNeedsTheSocialTokenAndTheCallersOwnDevice) {
  // Each device starts out owned by its own new account, so the later move takes the device from
  // newcomer and gives it to owner.
  Player owner = NewPlayer("device-owner-01"), newcomer = NewPlayer("device-second-2"), other = NewPlayer("device-other-03");
  std::string socialId, otherSocialId;
  const std::string token = SocialToken("ayse@example.com", &socialId);
  const std::string otherToken = SocialToken("mehmet@example.com", &otherSocialId);
  // Only socialId is linked. otherSocialId stays unlinked on purpose: its token is genuine, so the
  // last refused case gets past the token check and shows the 5 for a missing link instead of a 7.
  ASSERT_TRUE(core->accounts.LinkFacebook(owner.userId, socialId));

  struct Case {
    const char* why;
    json payload;
    int code;
  };
  // Each case departs from the accepted request further down in one respect, so its code can be
  // put down to that respect alone.
  const Case refused[] = {
      {"no token", {{"facebook_id", socialId}, {"device_id", "device-second-2"}}, 3},
      {"a forged token", {{"facebook_id", socialId}, {"device_id", "device-second-2"}, {"token", "forged"}}, 7},
      {"another social account's token",
       {{"facebook_id", socialId}, {"device_id", "device-second-2"}, {"token", otherToken}}, 7},
      {"someone else's device", {{"facebook_id", socialId}, {"device_id", "device-other-03"}, {"token", token}}, 7},
      {"a social account linked to nobody",
       {{"facebook_id", otherSocialId}, {"device_id", "device-second-2"}, {"token", otherToken}}, 5},
  };
  for (const auto& c : refused) EXPECT_EQ(Rpc(newcomer, "replace_device", c.payload)["error"]["code"], c.code) << c.why;
  // Checked after all the refusals together: none of them may have moved either device before
  // answering with an error.
  EXPECT_EQ(core->accounts.DeviceOwner("device-second-2"), newcomer.userId);
  EXPECT_EQ(core->accounts.DeviceOwner("device-other-03"), other.userId);

  const json moved = json::parse(RpcPayload(
      newcomer, "replace_device", {{"facebook_id", socialId}, {"device_id", "device-second-2"}, {"token", token}}));
  EXPECT_EQ(moved["ok"], "ok");
  EXPECT_EQ(core->accounts.DeviceOwner("device-second-2"), owner.userId);
  auto login = core->accounts.LoginDevice("device-second-2", true, "", core->config.startingChips);
  // Stops the test here if the login gave nothing, since the next line dereferences it.
  ASSERT_TRUE(login);
  EXPECT_EQ(login->account.userId, owner.userId) << "the device now signs in to the linked account";
}

TEST_F(ProfileRpcs, TheSignInPrizeIsPaidOnceToALinkedAccountAsOneLedgerRow) {
  Player a = NewPlayer("device-aaaaaaaa");
  EXPECT_EQ(Rpc(a, "facebookPrize")["error"]["code"], 9) << "not linked: no prize";
  std::string socialId;
  // The token is dropped because the link is made on core->accounts directly, without the RPC that
  // would ask for it.
  SocialToken("ayse@example.com", &socialId);
  ASSERT_TRUE(core->accounts.LinkFacebook(a.userId, socialId));
  // Read after linking and before the first claim, so the expected sum counts the prize alone.
  const std::int64_t before = Chips(a);

  const json first = json::parse(RpcPayload(a, "facebookPrize"));
  EXPECT_EQ(first["chip"], before + 1000);
  EXPECT_TRUE(core->accounts.Find(a.userId)->facebookPrize);
  // A repeated claim is an ordinary reply with chip 0, not an error. In the first reply the same
  // field carried the new balance, so a reader must not take 0 for the balance.
  const json second = json::parse(RpcPayload(a, "facebookPrize"));
  EXPECT_EQ(second["chip"], 0) << "paid before";
  EXPECT_EQ(Chips(a), before + 1000);
  EXPECT_EQ(LedgerRows(a, "facebook_prize"), 1);
  // The sum of the player's ledger rows must equal the whole balance, which fails if the prize
  // changed the chips without a row or the row without the chips.
  EXPECT_EQ(core->bank.LedgerSum(a.userId), Chips(a));
}
