/*
 * Tests cloud storage, the store and the social network against a real HTTP server on the loopback
 * address. A test starts the server with a handler, publishes its address through BuildSettings,
 * calls the service and then runs main loop frames until the answer has arrived. It then checks
 * two sides: what the service reported and what the server saw. The address is static and each
 * server has its own port, so every test that expects an HTTP call sets it before making that
 * call. The last test adds the game's social manager and the game clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../core/CoreFixture.h"
#include "LoopbackHttpServer.h"
#include "platform/services/LocalCloudStorage.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/LocalStore.h"
#include "core/utils/DateUtils.h"
#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "social/FacebookManager.h"

using Utils::DateUtils;
using nlohmann::json;

namespace {

class NetworkServicesTest : public CoreFixture {
 protected:
  // Runs frames until `done`; the HTTP work happens on worker threads, its result on the loop.
  bool RunUntil(const std::function<bool()>& done) {
    // Gives up after 2000 rounds, at least 4 s of sleep, so a lost answer fails the test and does
    // not hang it. The short sleep leaves the worker threads time to run between frames.
    for (int i = 0; i < 2000 && !done(); ++i) {
      MainLoop::Instance().RunFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asks once more, since the last frame may have brought the result.
    return done();
  }
};

TEST_F(NetworkServicesTest, UploadPutsTheBytesUnderTheBucketWithTheBearerToken) {
  LoopbackHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{200, "{}"}; });
  // The port is known only once the server exists, so the address follows its construction.
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalCloudStorage storage;
  storage.SetAuthToken("session-token");
  // The newline is part of the data and must arrive unchanged. The service puts the storage path
  // and the bucket in front of the object name and "Bearer " in front of the token.
  Future<Unit> upload = storage.Upload("logs/logu1---5.txt", {'a', 'b', '\n'});
  ASSERT_TRUE(RunUntil([&] { return upload.IsDone(); }));
  EXPECT_TRUE(upload.Get().ok());
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "PUT");
  EXPECT_EQ(requests[0].target, "/storage/zarvento-logs/logs/logu1---5.txt");
  EXPECT_EQ(requests[0].headers["authorization"], "Bearer session-token");
  EXPECT_EQ(requests[0].body, "ab\n");
}

TEST_F(NetworkServicesTest, UploadReportsARefusalAsAnError) {
  LoopbackHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{401, R"({"error":{"code":16}})"}; });
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalCloudStorage storage;
  Future<Unit> upload = storage.Upload("logs/x.txt", {'x'});
  ASSERT_TRUE(RunUntil([&] { return upload.IsDone(); }));
  ASSERT_FALSE(upload.Get().ok());
  // The error code is the HTTP status, 401, and not the 16 inside the answer's JSON.
  EXPECT_EQ(upload.Get().error().code, 401);
}

TEST_F(NetworkServicesTest, UploadOfAnUnsafeNameIsRefusedWithoutARequest) {
  LoopbackHttpServer server([](const HttpRequestSeen&) { return HttpAnswer{200, "{}"}; });
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalCloudStorage storage;
  // Covers climbing out with "..", at the start and in the middle, an absolute path, a space, an
  // empty path segment and an empty name.
  for (const char* name : {"../secret", "logs/../../x", "/abs", "a b", "logs//x", ""}) {
    Future<Unit> upload = storage.Upload(name, {'x'});
    // The future is finished as soon as Upload returns, without a single frame, so the name is
    // checked before any work is handed to a thread.
    ASSERT_TRUE(upload.IsDone()) << name;
    EXPECT_FALSE(upload.Get().ok()) << name;
  }
  // A few frames give a wrongly queued upload the chance to show itself before the list is
  // checked.
  MainLoop::Instance().RunFrames(3);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(NetworkServicesTest, UploadToNoServerFails) {
  BuildSettings::SetServerAddress("http://127.0.0.1:9");  // discard port: nothing listens
  LocalCloudStorage storage;
  Future<Unit> upload = storage.Upload("logs/x.txt", {'x'});
  ASSERT_TRUE(RunUntil([&] { return upload.IsDone(); }));
  EXPECT_FALSE(upload.Get().ok());
}

// Keeps every callback's data in arrival order, so tests can wait on a flag or a count and then
// check entries by index.
class RecordingStoreListener : public IStoreListener {
 public:
  void OnInitialized() override { initialized = true; }
  void OnInitializeFailed(const std::string& reason) override { failure = reason; }
  void ProcessPurchase(const StorePurchase& purchase) override { purchases.push_back(purchase); }
  void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) override {
    failed.push_back({productId, reason});
  }
  bool initialized = false;
  std::string failure;
  std::vector<StorePurchase> purchases;
  std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
};

// Plays the store's server. The listing mixes prices given as a number and as a string, and
// includes a product the game never registers. Unknown requests get a 404.
HttpAnswer StoreStandIn(const HttpRequestSeen& request) {
  if (request.method == "GET" && request.target == "/store/products") {
    return {200, R"({"products": [{"id": "coin50k", "price": 19.99, "currency": "TRY"},
                                  {"id": "coin225k", "price": "49.9"}, {"id": "not-registered", "price": 1}]})"};
  }
  if (request.method == "POST" && request.target == "/store/purchase") {
    json body = json::parse(request.body);
    // The token is built from the product id, so a test can tell which purchase a receipt belongs
    // to: "coin50k" gives "tok-coin50k".
    std::string token = "tok-" + body["product_id"].get<std::string>();
    std::string receipt = json{{"productId", body["product_id"]}, {"purchaseToken", token}}.dump();
    return {200, json{{"product_id", body["product_id"]},
                      {"purchase_token", token},
                      {"receipt", receipt},
                      {"signature", "sig-of-" + receipt}}
                     .dump()};
  }
  return {404, "{}"};
}

// The client's receipt is JSON whose "Payload" is a string that itself holds JSON, hence two
// parses.
json ReceiptPayload(const std::string& receipt) { return json::parse(json::parse(receipt)["Payload"].get<std::string>()); }

// One level deeper: the payload's "json" field is again a string, namely the server's receipt text
// with the token inside.
std::string TokenFromReceipt(const std::string& receipt) {
  return json::parse(ReceiptPayload(receipt)["json"].get<std::string>())["purchaseToken"].get<std::string>();
}

TEST_F(NetworkServicesTest, StoreListsTheRegisteredProductsWithTheirPrices) {
  LoopbackHttpServer server(StoreStandIn);
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalStore store;
  RecordingStoreListener listener;
  // Registers three products while the server lists three others in part: the store should offer
  // only those found on both sides.
  store.Initialize({"coin50k", "coin225k", "remove_ad"}, &listener);
  ASSERT_TRUE(RunUntil([&] { return listener.initialized; }));
  ASSERT_NE(store.FindProduct("coin50k"), nullptr);
  EXPECT_EQ(store.FindProduct("coin50k")->priceText, "19.99");
  EXPECT_EQ(store.FindProduct("coin50k")->currencyCode, "TRY");
  // The server sent the string "49.9"; the price text always shows two decimals here, so a zero is
  // added.
  EXPECT_EQ(store.FindProduct("coin225k")->priceText, "49.90");
  EXPECT_EQ(store.FindProduct("remove_ad"), nullptr);       // the store does not sell it
  EXPECT_EQ(store.FindProduct("not-registered"), nullptr);  // the game did not ask for it
}

TEST_F(NetworkServicesTest, APurchaseYieldsAReceiptHoldingTheServersToken) {
  LoopbackHttpServer server(StoreStandIn);
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalStore store;
  // The token is set before any request, and the last request the server saw, the purchase, must
  // carry it.
  store.SetAuthToken("session");
  RecordingStoreListener listener;
  store.Initialize({"coin50k"}, &listener);
  ASSERT_TRUE(RunUntil([&] { return listener.initialized; }));
  store.InitiatePurchase("coin50k");
  ASSERT_TRUE(RunUntil([&] { return !listener.purchases.empty(); }));
  const StorePurchase& purchase = listener.purchases[0];
  EXPECT_EQ(purchase.productId, "coin50k");
  EXPECT_EQ(TokenFromReceipt(purchase.receipt), "tok-coin50k");
  json payload = ReceiptPayload(purchase.receipt);  // the signature still matches the store's text
  EXPECT_EQ(payload["signature"], "sig-of-" + payload["json"].get<std::string>());
  EXPECT_EQ(server.Requests().back().headers["authorization"], "Bearer session");
  // A delivered purchase stays pending until the game confirms it by transaction id. That leaves
  // the game room to grant the goods before the store forgets the purchase.
  EXPECT_EQ(store.PendingPurchases().size(), 1u);
  store.ConfirmPendingPurchase(purchase.transactionId);
  EXPECT_TRUE(store.PendingPurchases().empty());
}

TEST_F(NetworkServicesTest, PurchasesTheStoreCannotMakeFailWithAReason) {
  LoopbackHttpServer server(StoreStandIn);
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalStore store;
  RecordingStoreListener listener;
  // No listener is known at this point, yet the failure turns up in this listener's list as the
  // first of three. The store therefore has to keep it and report it later, not inside the call.
  store.InitiatePurchase("coin50k");  // before initialisation
  store.Initialize({"coin50k"}, &listener);
  ASSERT_TRUE(RunUntil([&] { return listener.initialized; }));
  store.InitiatePurchase("unknown");
  // Set after the unknown product was refused, so it applies to the known one. That purchase fails
  // with the given reason and never becomes a purchase.
  store.FailNextPurchase(PurchaseFailureReason::UserCancelled);
  store.InitiatePurchase("coin50k");
  ASSERT_TRUE(RunUntil([&] { return listener.failed.size() == 3; }));
  EXPECT_EQ(listener.failed[0].second, PurchaseFailureReason::ProductUnavailable);
  EXPECT_EQ(listener.failed[1].second, PurchaseFailureReason::ProductUnavailable);
  EXPECT_EQ(listener.failed[2].second, PurchaseFailureReason::UserCancelled);
  EXPECT_TRUE(listener.purchases.empty());
}

TEST_F(NetworkServicesTest, AStoreWithoutAServerFailsToInitialize) {
  BuildSettings::SetServerAddress("http://127.0.0.1:9");
  LocalStore store;
  RecordingStoreListener listener;
  store.Initialize({"coin50k"}, &listener);
  // Initialization that cannot reach a server must still call back with a reason; without that
  // callback the game would wait for ever.
  ASSERT_TRUE(RunUntil([&] { return !listener.failure.empty(); }));
  EXPECT_FALSE(store.IsInitialized());
}

TEST_F(NetworkServicesTest, SocialSignInGraphQueryAndSignOut) {
  LoopbackHttpServer server([](const HttpRequestSeen& request) -> HttpAnswer {
    if (request.target == "/social/login") {
      json body = json::parse(request.body);
      // Both the name and the address must arrive as entered, with the Turkish letters intact, or
      // the sign-in is refused.
      if (body["email"] != "ayse@example.com" || body["name"] != "Ayşe Yılmaz") return {400, "{}"};
      return {200, R"({"access_token": "fb-token", "user_id": "fb7", "expires_in": 3600})"};
    }
    // The target must keep its query string unchanged, and the token from the sign-in must come
    // back as the bearer token; anything else falls through to the 401.
    if (request.target == "/social/me?fields=name,email,first_name" &&
        request.headers.at("authorization") == "Bearer fb-token") {
      return {200, R"({"name": "Ayşe Yılmaz", "email": "a@b.c", "first_name": "Ayşe"})"};
    }
    return {401, "{}"};
  });
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalSocialNetwork social;
  social.SetAccount("Ayşe Yılmaz", "ayse@example.com");
  std::optional<SocialLoginResult> login;
  social.LogInWithReadPermissions({"public_profile", "email"}, [&](const SocialLoginResult& r) { login = r; });
  ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
  ASSERT_TRUE(login->IsSignedIn());
  ASSERT_TRUE(social.CurrentAccessToken());
  EXPECT_EQ(social.CurrentAccessToken()->userId, "fb7");
  // The server gives a lifetime of 3600 s. The client turns it into a point in time, so it has to
  // lie after the present moment.
  EXPECT_GT(social.CurrentAccessToken()->expirationTime, DateUtils::UnixNow());

  std::optional<SocialGraphResult> graph;
  social.GraphGet("/me?fields=name,email,first_name", [&](const SocialGraphResult& r) { graph = r; });
  ASSERT_TRUE(RunUntil([&] { return graph.has_value(); }));
  EXPECT_EQ(graph->error, "");
  EXPECT_EQ(json::parse(graph->rawResult)["first_name"], "Ayşe");

  social.LogOut();
  EXPECT_FALSE(social.IsLoggedIn());
  // Clears the earlier answer, as RunUntil would otherwise return at once on the old result.
  graph.reset();
  // After signing out a query still calls back, with an error, so callers need no separate check
  // to avoid waiting.
  social.GraphGet("/me", [&](const SocialGraphResult& r) { graph = r; });
  ASSERT_TRUE(RunUntil([&] { return graph.has_value(); }));
  EXPECT_FALSE(graph->error.empty());
}

TEST_F(NetworkServicesTest, ACancelledSocialSignInLeavesNoToken) {
  LocalSocialNetwork social;
  // Needs no server address: the cancelled answer is made locally and arrives with the next frame.
  social.CancelNextLogin();
  std::optional<SocialLoginResult> login;
  social.LogInWithReadPermissions({"email"}, [&](const SocialLoginResult& r) { login = r; });
  EXPECT_FALSE(login.has_value());  // answered later, not inside the call
  MainLoop::Instance().RunFrame();
  ASSERT_TRUE(login.has_value());
  EXPECT_TRUE(login->cancelled);
  EXPECT_FALSE(social.IsLoggedIn());
}

}  // namespace

namespace {

// The network's sign-in page: its answer signs in with what was typed, or cancels without a call.
TEST_F(NetworkServicesTest, TheSignInPageNamesTheAccountOrCancels) {
  // Filled by the handler on the server's thread. It is declared before the server, so the server
  // is destroyed and its thread joined first.
  std::vector<std::string> emails;
  LoopbackHttpServer server([&](const HttpRequestSeen& request) -> HttpAnswer {
    if (request.target != "/social/login") return {404, "{}"};
    emails.push_back(json::parse(request.body).value("email", ""));
    return {200, R"({"access_token": "fb-token", "user_id": "fb9", "expires_in": 3600})"};
  });
  BuildSettings::SetServerAddress(server.BaseUrl());
  LocalSocialNetwork social;
  // Holds the page's answer function, so the test can decide as the user would, and when.
  std::function<void(std::optional<LocalSocialNetwork::Credentials>)> pending;
  int pages = 0;
  social.SetSignInPage([&](auto answer) {
    ++pages;
    pending = std::move(answer);
  });

  std::optional<SocialLoginResult> login;
  social.LogInWithReadPermissions({"email"}, [&](const SocialLoginResult& r) { login = r; });
  // The page is opened inside the sign-in call, before any frame runs.
  ASSERT_EQ(pages, 1);
  pending(std::nullopt);
  // Cancelling on the page answers at once, with no frame in between, as there is no server to
  // ask.
  ASSERT_TRUE(login.has_value());
  EXPECT_TRUE(login->cancelled);
  EXPECT_TRUE(emails.empty()) << "a cancelled page signs nobody in";

  // Without this the wait below would end on the cancelled answer.
  login.reset();
  social.LogInWithReadPermissions({"email"}, [&](const SocialLoginResult& r) { login = r; });
  // What was typed on the page is what reaches the server; the answer now comes over HTTP and
  // needs the loop.
  pending(LocalSocialNetwork::Credentials{"Zeynep Demir", "zeynep@example.com"});
  ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
  EXPECT_TRUE(login->IsSignedIn());
  EXPECT_EQ(emails, (std::vector<std::string>{"zeynep@example.com"}));

  // An account named beforehand (headless runs) needs no page.
  social.SetAccount("Ali Veli", "ali@example.com");
  login.reset();
  social.LogInWithReadPermissions({"email"}, [&](const SocialLoginResult& r) { login = r; });
  ASSERT_TRUE(RunUntil([&] { return login.has_value(); }));
  // Still two pages, from the cancelled sign-in and the typed one: the named account went straight
  // to the server.
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(emails.back(), "ali@example.com");
}

}  // namespace

namespace {

// The game-hidden callback: the network's sign-in page covers the game from its opening to its
// answer, and the game's social manager pauses the game (time scale 0) for exactly that long,
// whether the page signs in or is cancelled. A sign-in without the page (an account named
// beforehand) never pauses.
TEST_F(NetworkServicesTest, TheGamePausesWhileTheNetworksSignInPageCoversIt) {
  LoopbackHttpServer server([](const HttpRequestSeen&) -> HttpAnswer {
    return {200, R"({"access_token": "fb-token", "user_id": "fb9", "expires_in": 3600})"};
  });
  BuildSettings::SetServerAddress(server.BaseUrl());
  auto owned = std::make_unique<LocalSocialNetwork>();
  // The reference is taken before ownership moves to PlatformServices, as owned is empty
  // afterwards. The test needs the concrete type for SetSignInPage and SetAccount.
  LocalSocialNetwork& social = *owned;
  PlatformServices::SetSocialNetwork(std::move(owned));
  std::function<void(std::optional<LocalSocialNetwork::Credentials>)> pending;
  std::vector<float> scaleAtPage;
  social.SetSignInPage([&](auto answer) {
    // The time scale is noted at the moment the page opens, which shows that the pause is in place
    // by then and not a frame later.
    scaleAtPage.push_back(Time::timeScale());
    pending = std::move(answer);
  });
  auto* facebook = GameObject::Create("FacebookManager")->AddComponent<FacebookManager>();
  std::vector<SocialLoginResult> answers;
  facebook->authCallback = [&](const SocialLoginResult& r) { answers.push_back(r); };
  MainLoop::Instance().RunFrame();

  const struct {
    const char* what;
    std::optional<LocalSocialNetwork::Credentials> typed;
    bool signedIn;
  } cases[] = {{"cancelled", std::nullopt, false}, {"signed in", LocalSocialNetwork::Credentials{"Zeynep", "z@example.com"}, true}};
  // Both outcomes run against the same manager, so the second round also shows that the first left
  // nothing paused.
  for (const auto& c : cases) {
    answers.clear();
    facebook->StartFacebookLogin();
    ASSERT_TRUE(pending) << c.what;
    EXPECT_EQ(scaleAtPage.back(), 0.0f) << c.what << ": the game ran on under the page";
    const double before = Time::time();
    MainLoop::Instance().RunFor(5);
    // Five seconds of running the loop must not move game time at all, so the values are compared
    // exactly.
    EXPECT_EQ(Time::time(), before) << c.what;
    // The function is moved out and pending is emptied before the call. A moved-from std::function
    // has no specified content, and the check at the start of the next round must see a newly
    // opened page, not a leftover.
    auto answer = std::move(pending);
    pending = nullptr;
    answer(c.typed);
    // Checked before waiting for the result: the game resumes when the page closes, even though a
    // sign-in still has its server call ahead.
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.what << ": the game stayed paused after the page";
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); })) << c.what;
    EXPECT_EQ(answers[0].IsSignedIn(), c.signedIn) << c.what;
    MainLoop::Instance().RunFrame();
    // The scale alone could be right while the clock stands still, so one more frame must really
    // move the time past its paused value.
    EXPECT_GT(Time::time(), before) << c.what << ": game time did not run on";
  }

  social.SetAccount("Ali Veli", "ali@example.com");
  answers.clear();
  facebook->StartFacebookLogin();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
  // The count stays at the two pages opened in the loop above.
  EXPECT_EQ(scaleAtPage.size(), 2u) << "no page for an account named beforehand";
  // Runs while answers, which the manager's callback captures by reference, is still alive.
  Scene::Reset();
}

}  // namespace
