// The social sign-in's answers in NetworkManager, on a scripted server and a scripted social
// network: a cancelled sign-in, a link refused for another reason, a link that succeeds (profile,
// name, prize), a social account linked elsewhere (the device moves and the socket reconnects
// without a loss shown), and a refused move.
#include "Protocol.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/FacebookEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/UpdateUserModel.h"
#include "net/NetworkManagerFixture.h"
#include "platform/services/ISocialNetwork.h"

namespace nmtest {
namespace {

// Answers each callback before the call returns, so a test needs no waiting for the network
// itself. The cancel flag drives the login result, IsLoggedIn and the token together, which keeps
// the three consistent.
class FakeSocialNetwork : public ISocialNetwork {
 public:
  void Init(std::function<void(bool)> done) override { if (done) done(true); }
  bool IsInitialized() const override { return true; }
  void ActivateApp() override {}
  void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                std::function<void(const SocialLoginResult&)> callback) override {
    asked = permissions;
    callback(cancel ? SocialLoginResult{true, ""} : SocialLoginResult{});
  }
  bool IsLoggedIn() const override { return !cancel; }
  std::optional<SocialAccessToken> CurrentAccessToken() const override {
    if (cancel) return std::nullopt;
    // These two values come back in the requests: the token in link_social, and both the token and
    // the id in replace_device.
    return SocialAccessToken{"social-secret", "fb-77", 0};
  }
  void GraphGet(const std::string& query, std::function<void(const SocialGraphResult&)> callback) override {
    queries.push_back(query);
    callback(SocialGraphResult{false, "", R"({"id": "fb-77", "name": "Ayşe Yılmaz", "first_name": "Ayşe", "email": "ayse@example.com"})"});
  }
  void LogOut() override {}

  bool cancel = false;
  std::vector<std::string> asked, queries;
};

class SocialSignIn : public NetworkManagerFixture {
 protected:
  void SetUp() override {
    NetworkManagerFixture::SetUp();
    auto fake = std::make_unique<FakeSocialNetwork>();
    social = fake.get();
    // PlatformServices takes ownership here; social stays a plain pointer for steering the fake,
    // valid only while that service is installed.
    PlatformServices::SetSocialNetwork(std::move(fake));
  }
  // Enters at AuthCallback, past the login dialog, so the fake's LogInWithReadPermissions is not
  // what delivers the result. The result is built from the same cancel flag, so it agrees with
  // what the fake says about its token.
  void SignIn() {
    SocialLoginResult result = social->cancel ? SocialLoginResult{true, ""} : SocialLoginResult{};
    nm->AuthCallback(result);
    Run(0.5);
  }
  // Flattens the recorded events to their IsActive values in order of arrival, so one comparison
  // checks both their number and their sequence.
  std::vector<bool> Shown(const Recorder<FacebookEvent>& r) {
    std::vector<bool> out;
    for (const auto& e : r.events) out.push_back(e.IsActive());
    return out;
  }
  FakeSocialNetwork* social = nullptr;
};

}  // namespace

TEST_F(SocialSignIn, ACancelledSignInAndARefusedLinkEndWithTheOverlayHiddenAndNotSignedIn) {
  StartManager();
  Recorder<FacebookEvent> facebook;
  Recorder<LoadingEvent> loading;
  social->cancel = true;
  SignIn();
  EXPECT_EQ(Shown(facebook), (std::vector<bool>{false}));
  ASSERT_FALSE(loading.events.empty());
  EXPECT_FALSE(loading.events.back().IsActive());
  EXPECT_TRUE(Logged("Facebook Api Cancelled Login"));
  EXPECT_TRUE(Socket().SentBodies("link_social").empty()) << "nothing is linked after a cancel";

  social->cancel = false;
  // Code 7 is a plain refusal. Code 6, used in the tests below, is the one that leads on to
  // replace_device, so none may be sent here.
  Socket().Fail("link_social", Error{"the social-network token is not valid", 7});
  // Set beforehand so that the check after the sign-in can see the flag being cleared.
  nm->SetLoginFacebookAgain(true);
  SignIn();
  // The recorder spans both attempts: the first false is from the cancel, the second from the
  // refused link.
  EXPECT_EQ(Shown(facebook), (std::vector<bool>{false, false}));
  EXPECT_FALSE(loading.events.back().IsActive());
  EXPECT_FALSE(nm->LoginFacebookAgain()) << "a failed link clears the pending sign-in";
  EXPECT_TRUE(Socket().SentRpcPayloads("replace_device").empty());
  // The profile is read only after a link succeeds, so no graph query may have gone out.
  EXPECT_TRUE(social->queries.empty());
}

TEST_F(SocialSignIn, ALinkReadsTheNetworksProfileNamesThePlayerAndClaimsThePrizeOnce) {
  StartManager();
  Recorder<FacebookEvent> facebook;
  // The chip value is the new balance, not an amount to add: Chips() must end at exactly 6000.
  Socket().AnswerRpc("facebookPrize", R"({"chip": 6000})");
  SignIn();
  auto links = Socket().SentBodies("link_social");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].value("token", ""), "social-secret");
  EXPECT_TRUE(links[0].value("import", false)) << "the network's friends are imported";
  EXPECT_EQ(social->queries, (std::vector<std::string>{"/me?fields=name,email,first_name"}));
  // The player gets first_name from the profile, not the longer name field that the same answer
  // carries.
  EXPECT_EQ(UserModelManager::UserName(), "Ayşe");
  EXPECT_EQ(UserModelManager::GetEmail(), "ayse@example.com");
  EXPECT_EQ(Shown(facebook), (std::vector<bool>{true}));
  // Other account updates may come earlier, so only the last one is checked for the new name.
  auto updates = Socket().SentBodies("account_update");
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back().value("display_name", ""), "Ayşe");
  EXPECT_EQ(Socket().SentRpcPayloads("facebookPrize").size(), 1u);
  EXPECT_EQ(UserModelManager::Chips(), 6000);

  // Linked now: signing in again pays nothing.
  SignIn();
  // Sent payloads accumulate over the test, so a count still at 1 means the second sign-in claimed
  // nothing.
  EXPECT_EQ(Socket().SentRpcPayloads("facebookPrize").size(), 1u);
  EXPECT_FALSE(Logged("social-secret")) << "the token is a secret";
}

TEST_F(SocialSignIn, AnAccountLinkedElsewhereMovesTheDeviceAndReconnectsWithoutALossShown) {
  StartManager();
  Recorder<DisconnectEvent> disconnects;
  Socket().Fail("link_social", Error{"social account already linked to another player", 6});
  Socket().AnswerRpc("replace_device", R"({"ok": "ok"})");
  // Socket() returns the current socket, which the move replaces, so the old one must be held from
  // before the sign-in.
  ScriptedSocket& first = Socket();
  // StartManager may already have signed in, so the check compares against this count instead of a
  // fixed number.
  const int authsBefore = client->AuthCount();
  SignIn();
  auto moves = first.SentRpcPayloads("replace_device");
  ASSERT_EQ(moves.size(), 1u);
  // A missing payload becomes an empty object, so the field checks fail with a readable message
  // instead of the parser throwing.
  const auto move = nlohmann::json::parse(moves[0].value_or("{}"));
  EXPECT_EQ(move.value("facebook_id", ""), "fb-77");
  EXPECT_EQ(move.value("device_id", ""), "device-0123456789");
  EXPECT_EQ(move.value("token", ""), "social-secret");
  Run(1);
  EXPECT_EQ(first.CloseCount(), 1);
  EXPECT_NE(&Socket(), &first) << "a new socket was made";
  EXPECT_TRUE(Socket().IsConnected());
  EXPECT_GT(client->AuthCount(), authsBefore) << "the device signs in anew, to the linked account";
  // Disconnect events are allowed during the swap, as long as none asks for the notice to be
  // shown.
  for (const auto& e : disconnects.events) EXPECT_FALSE(e.IsShow()) << "no lost-connection notice";
  EXPECT_TRUE(Socket().SentRpcPayloads("facebookPrize").empty()) << "moving pays no prize";
}

TEST_F(SocialSignIn, ARefusedMoveKeepsTheSocketAndEndsTheSignIn) {
  StartManager();
  Recorder<FacebookEvent> facebook;
  Recorder<LoadingEvent> loading;
  Socket().Fail("link_social", Error{"social account already linked to another player", 6});
  // The link fails with 6, so the move is tried; its own refusal must then leave the first socket
  // open and in use.
  Socket().FailRpc("replace_device", Error{"the social-network token does not prove this account", 7});
  ScriptedSocket& first = Socket();
  SignIn();
  Run(1);
  EXPECT_EQ(&Socket(), &first);
  EXPECT_EQ(first.CloseCount(), 0);
  EXPECT_EQ(Shown(facebook), (std::vector<bool>{false}));
  EXPECT_FALSE(loading.events.back().IsActive());
}

}  // namespace nmtest
