// Store purchases on the server: the store stand-in sells a product to a signed-in player, and
// the verification RPCs credit the catalogue's amount once per purchase token, answer a replay
// with the balance, and refuse what the store did not sell to that player.
#include <ctime>

#include "ServerFixture.h"
#include "StorePayloads.h"
#include "web/WebServices.h"

namespace http = boost::beast::http;
using nlohmann::json;

// Takes a purchase from the store's HTTP side to the game's RPC side in one process. Buy obtains a
// token through WebServices, the verification helpers send it over the player's connection, and
// the database is then read directly to see what was granted. Both sides work on the fixture's
// core, so a token outlives the short-lived WebServices object that issued it. Tests that need
// another configuration call Build before they create players, so that those players sign in to
// the rebuilt server.
class StorePurchaseTest : public ServerFixture {
 protected:
  // Buys `product` at the store stand-in as `player` (or as nobody) and returns the purchase token.
  std::string Buy(const Player* player, const std::string& product) {
    Server::WebServices web(*core);
    Server::HttpRequest request{http::verb::post, "/store/purchase", 11};
    // A null player sends no Authorization header, which makes a purchase that names no buyer and
    // is left for whoever verifies it first.
    if (player)
      request.set(http::field::authorization,
                  "Bearer " + core->tokens.Issue(player->userId, std::time(nullptr), core->config.tokenTtlSeconds).token);
    request.body() = Wire::StorePurchaseRequest{product}.Write().dump();
    // Sets the content length from the body, so it has to follow the body's assignment.
    request.prepare_payload();
    auto response = web.Handle(request);
    // An EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(response.result(), http::status::ok) << response.body();
    return Wire::StorePurchaseAnswer::Read(json::parse(response.body())).purchaseToken;
  }
  // coin is the amount the client claims. The default of 50000 goes out for dearer products too,
  // which does no harm as the claim does not decide the credit.
  Wire::PaymentVerified VerifyChips(Player& player, const std::string& product, const std::string& token,
                                    std::int64_t coin = 50000) {
    return Wire::PaymentVerified::Read(json::parse(RpcPayload(
        player, "google_verify_payment", Wire::PaymentVerification{product, "com.quendel.zarvento", token, coin}.Write())));
  }
  int LedgerRows(const Player& player, const std::string& reason) {
    // Declared before the statement, so the statement is released while the lock is still held.
    auto lock = core->db.Lock();
    auto s = core->db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ? AND reason = ?");
    s.Bind(1, player.userId).Bind(2, reason);
    s.Step();
    return static_cast<int>(s.Int(0));
  }
  bool AdsRemoved(const Player& player) {
    auto lock = core->db.Lock();
    auto s = core->db.Prepare("SELECT remove_ad FROM accounts WHERE user_id = ?");
    s.Bind(1, player.userId);
    // An account that is not found counts as one whose ads are not removed.
    return s.Step() && s.Int(0) != 0;
  }
};

TEST_F(StorePurchaseTest, APurchaseTokenCreditsTheCataloguesChipsOnceAndAReplayIsAnsweredWithTheBalance) {
  Player ayse = NewPlayer("device-store-0001");
  // Later balances are written as start plus the credit, so the tests do not depend on how many
  // chips a new account receives.
  const std::int64_t start = Chips(ayse);
  const std::string token = Buy(&ayse, "coin225k");
  // The client's amount is a request only: the catalogue's 225000 is credited.
  auto first = VerifyChips(ayse, "coin225k", token, 999999999);
  EXPECT_TRUE(first.success);
  EXPECT_EQ(first.coin, start + 225000);
  auto replay = VerifyChips(ayse, "coin225k", token);
  EXPECT_TRUE(replay.success) << "a retried verification is told the purchase is credited";
  EXPECT_EQ(replay.coin, start + 225000);
  EXPECT_EQ(Chips(ayse), start + 225000);
  EXPECT_EQ(LedgerRows(ayse, "purchase"), 1);
  // The chips and the ledger must have moved together; a credit that touched only one of them
  // would show here.
  EXPECT_EQ(core->bank.LedgerSum(ayse.userId), Chips(ayse));
}

TEST_F(StorePurchaseTest, WhatTheStoreDidNotSellToThisPlayerIsRefusedAndCreditsNothing) {
  Player ayse = NewPlayer("device-store-0002");
  Player ali = NewPlayer("device-store-0003");
  const std::string alisToken = Buy(&ali, "coin50k");
  const std::string adToken = Buy(&ayse, "remove_ad");
  const std::string anonymous = Buy(nullptr, "coin50k");
  // Differs from alisToken: that one was bought in ali's name and not verified, while this one
  // names no buyer and becomes ali's through the verification below.
  const std::string claimedByAli = Buy(nullptr, "coin675k");
  ASSERT_TRUE(VerifyChips(ali, "coin675k", claimedByAli).success);
  const struct {
    const char* name;
    std::string product;
    std::string token;
  } cases[] = {
      {"a token the store never issued", "coin50k", "forged-token-0123456789"},
      {"another account's purchase", "coin50k", alisToken},
      {"a token claimed as a dearer product", "coin25000k", anonymous},
      {"the ad removal as chips", "remove_ad", adToken},
      {"a token another account has claimed", "coin675k", claimedByAli},
      {"a product the store does not sell", "coin1", anonymous},
  };
  const std::int64_t start = Chips(ayse);
  // The anonymous token is refused twice here, as coin25000k and as coin1, and must still be good
  // for coin50k afterwards, so a refusal may not use a token up. A refusal also carries the
  // unchanged balance in coin.
  for (const auto& c : cases) {
    auto answer = VerifyChips(ayse, c.product, c.token);
    EXPECT_FALSE(answer.success) << c.name;
    EXPECT_EQ(answer.coin, start) << c.name;
  }
  EXPECT_EQ(Chips(ayse), start);
  EXPECT_EQ(LedgerRows(ayse, "purchase"), 0);
  // An unnamed buyer's purchase is the first claimer's.
  EXPECT_TRUE(VerifyChips(ayse, "coin50k", anonymous).success);
  EXPECT_EQ(Chips(ayse), start + 50000);
  EXPECT_EQ(core->bank.LedgerSum(ayse.userId), Chips(ayse));
  EXPECT_EQ(core->bank.LedgerSum(ali.userId), Chips(ali));
  // A request without its fields is bad input.
  EXPECT_EQ(Rpc(ayse, "google_verify_payment", json{{"product_id", "coin50k"}})["error"]["code"], 3);
}

TEST_F(StorePurchaseTest, AdRemovalNeedsAVerifiedPurchaseThatRemovesAds) {
  Player ayse = NewPlayer("device-store-0004");
  // Sends no purchase token: the server has to decide from what the account has verified so far.
  // An empty answer means refused.
  auto removeAd = [&] { return Wire::RemoveAdAnswer::Read(json::parse(RpcPayload(ayse, "buy_remove_ad"))).ok; };
  EXPECT_EQ(removeAd(), "") << "no purchase, no ad removal";
  ASSERT_TRUE(VerifyChips(ayse, "coin25000k", Buy(&ayse, "coin25000k")).success);
  EXPECT_EQ(removeAd(), "") << "25000k does not remove ads";
  // The chips of coin25000k were credited, so this shows that a verified purchase alone is not
  // enough; the product must include ad removal.
  EXPECT_FALSE(AdsRemoved(ayse));
  ASSERT_TRUE(VerifyChips(ayse, "coin450kso", Buy(&ayse, "coin450kso")).success);
  EXPECT_EQ(removeAd(), "ok");
  EXPECT_TRUE(AdsRemoved(ayse));

  Player ali = NewPlayer("device-store-0005");
  const std::string token = Buy(&ali, "remove_ad");
  // Uses the ad removal's own RPC and sends no chip amount. The token is the same in each call, so
  // only the claimed product differs, and the refused coin50k must leave the token usable for
  // remove_ad.
  auto verifyAd = [&](const std::string& product) {
    return Wire::AdPaymentVerified::Read(json::parse(RpcPayload(
                                             ali, "google_verify_payment_ad",
                                             Wire::PaymentVerification{product, "com.quendel.zarvento", token, std::nullopt}.Write())))
        .success;
  };
  EXPECT_FALSE(verifyAd("coin50k")) << "the token is of the ad removal";
  EXPECT_TRUE(verifyAd("remove_ad"));
  EXPECT_TRUE(verifyAd("remove_ad")) << "a replay is answered as verified";
  // No buy_remove_ad call was made for ali, so the verification itself has set the flag.
  EXPECT_TRUE(AdsRemoved(ali));
  EXPECT_EQ(core->bank.LedgerSum(ali.userId), Chips(ali)) << "the ad removal moves no chips";
}

TEST_F(StorePurchaseTest, AVoidedPurchaseIsRefused) {
  Server::ServerConfig config = TestConfig();
  config.testVoidPurchases = true;
  Build(config);
  Player ayse = NewPlayer("device-store-0006");
  const std::int64_t start = Chips(ayse);
  // Buy still expects the store to answer ok. The voiding shows only when the token is verified.
  EXPECT_FALSE(VerifyChips(ayse, "coin50k", Buy(&ayse, "coin50k")).success);
  EXPECT_EQ(Chips(ayse), start);
}

TEST_F(StorePurchaseTest, AVerificationWhoseAnswerIsLostIsCreditedOnceAndTheRetryIsToldSo) {
  Server::ServerConfig config = TestConfig();
  // The server carries the named RPC out, then closes the connection instead of answering.
  config.testDropAnswers = {"google_verify_payment"};
  Build(config);
  Player ayse = NewPlayer("device-store-0007");
  const std::int64_t start = Chips(ayse);
  const std::string token = Buy(&ayse, "coin50k");
  // Built once and sent twice, so the retry is the same request with the same token.
  const json request = Wire::PaymentVerification{"coin50k", "com.quendel.zarvento", token, 50000}.Write();
  EXPECT_TRUE(Rpc(ayse, "google_verify_payment", request).is_null()) << "the first answer is lost";
  EXPECT_TRUE(ayse.peer->closed);
  EXPECT_EQ(Chips(ayse), start + 50000) << "the work was done before the answer was lost";
  // The server has closed the old connection, so the same player needs a new one before the retry.
  Drop(ayse);
  Connect(ayse);
  // The configuration still names this RPC, yet the second call is answered: the loss strikes the
  // first call and not the retry.
  auto retried = Wire::PaymentVerified::Read(json::parse(RpcPayload(ayse, "google_verify_payment", request)));
  EXPECT_TRUE(retried.success);
  // A second credit would give start + 100000.
  EXPECT_EQ(retried.coin, start + 50000);
  EXPECT_EQ(LedgerRows(ayse, "purchase"), 1);
  EXPECT_EQ(core->bank.LedgerSum(ayse.userId), Chips(ayse));
}

TEST_F(StorePurchaseTest, TheStoreListsEveryCatalogueProductWithAPrice) {
  Server::WebServices web(*core);
  auto response = web.Handle(Server::HttpRequest{http::verb::get, "/store/products", 11});
  auto list = Wire::StoreProductList::Read(json::parse(response.body()));
  // Has to change together with the catalogue: a product added or removed there alters the count
  // of 38 + 1.
  ASSERT_EQ(list.products.size(), 39u) << "38 chip products and the ad removal";
  for (const auto& product : list.products) {
    EXPECT_GT(product.price, 0) << product.id;
    EXPECT_EQ(product.currency, "TRY");
  }
  EXPECT_EQ(web.Handle(Server::HttpRequest{http::verb::get, "/store/details?id=com.quendel.zarvento", 11}).result(),
            http::status::ok)
      << "the store page the game's market link falls back to";
}
