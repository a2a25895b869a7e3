// The store's client side: the catalogue and its lists, the store buttons, the special-offer
// rows, and a purchase's road (verification, confirmation, ad removal, failure, re-delivery).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/events/BuyChipsEvent.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/UpdateUserModel.h"
#include "economy/IPurchaseNetwork.h"
#include "economy/PurchaseManager.h"
#include "platform/services/LocalStore.h"
#include "screens/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;

// Records what the manager asks for and does nothing by itself. Initialize only keeps the ids and
// the listener; the test then plays the store by calling Ready or the listener's methods, so it
// can stop a purchase at any stage and look at the state there.
class FakeStore : public IStore {
 public:
  void Initialize(const std::vector<std::string>& productIds, IStoreListener* l) override {
    registered = productIds;
    listener = l;
  }
  bool IsInitialized() const override { return initialized; }
  const StoreProduct* FindProduct(const std::string& id) const override {
    // An unknown id gives null, which is how a test makes a product unavailable: it erases the
    // entry. The pointer stays valid while other products are added, because map nodes do not
    // move.
    auto it = products.find(id);
    return it == products.end() ? nullptr : &it->second;
  }
  void InitiatePurchase(const std::string& id) override { started.push_back(id); }
  void ConfirmPendingPurchase(const std::string& transactionId) override { confirmed.push_back(transactionId); }
  void RedeliverPendingPurchases() override { ++redeliveries; }

  // The store becomes ready, selling every registered product at 10.00 + its index.
  void Ready() {
    // The index makes each price different, so a label or row showing another product's price is
    // caught. Index 0 gives 10.00 and index 5 gives 15.00, in both the number and the text.
    for (std::size_t i = 0; i < registered.size(); ++i)
      products[registered[i]] = {registered[i], 10.0 + i, std::to_string(10 + i) + ".00", "TRY", true};
    // The products and the flag are set before the listener is told, since it reads prices back
    // from the store during the callback.
    initialized = true;
    listener->OnInitialized();
  }
  StorePurchase Purchase(const std::string& productId, const std::string& token) {
    // The signature contains the token, so a log search for the token also catches a signature
    // written out in full.
    return {productId, token, LocalStore::MakeReceipt(productId, token, "", "signature-" + token)};
  }

  std::vector<std::string> registered;
  IStoreListener* listener = nullptr;
  bool initialized = false;
  std::map<std::string, StoreProduct> products;
  std::vector<std::string> started;
  std::vector<std::string> confirmed;
  int redeliveries = 0;
};

// Keeps each verification request together with its answer callback instead of answering. Between
// the recorded call and the test running `done`, the purchase is pending, and that is the state
// several tests examine.
class RecordingNetwork : public IPurchaseNetwork {
 public:
  struct Call {
    std::string rpc;
    std::string productId;
    std::int64_t coin;
    std::string token;
    std::function<void(bool)> done;
  };
  void BeforeBuyChips(const std::string& productId, std::int64_t coin, const std::string& token,
                      std::function<void(bool)> isSuccess) override {
    calls.push_back({"chips", productId, coin, token, std::move(isSuccess)});
  }
  void BeforeRemoveAd(const std::string& productId, const std::string& token, std::function<void(bool)> isSuccess) override {
    // An ad removal carries no chips, so its coin is recorded as 0.
    calls.push_back({"ad", productId, 0, token, std::move(isSuccess)});
  }
  void RemoveAd() override { ++removeAds; }
  void ErrorWhenBuyChips(const std::string& receiptId) override { errors.push_back(receiptId); }
  std::string SessionToken() const override { return "session"; }

  std::vector<Call> calls;
  int removeAds = 0;
  std::vector<std::string> errors;
};

class PurchaseManagerTest : public ScreensFixture {
 public:
  void OnReady(const InAppInitializedEvent&) { ++ready; }
  void OnLoading(const LoadingEvent& e) { loading.push_back(e.IsActive()); }

 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    GameObject* host = Object("PurchaseManager");
    pm = host->AddComponent<PurchaseManager>();
    pm->store = &store;
    pm->nm = &network;
    // The bus is a singleton and keeps this fixture as a subscriber, so TearDown must unsubscribe
    // it before the object is destroyed.
    EventBus::Instance().Subscribe(this, &PurchaseManagerTest::OnReady);
    EventBus::Instance().Subscribe(this, &PurchaseManagerTest::OnLoading);
    // Frames run only after `store` and `nm` are set, so the component finds both when it first
    // runs.
    Frames();
  }
  void TearDown() override {
    EventBus::Instance().UnsubscribeAll(this);
    ScreensFixture::TearDown();
  }
  // The order matters: posting the login makes the manager call Initialize, which gives the fake
  // its ids and listener, and Ready needs both. A later LogIn posts the event again but does not
  // make the store ready twice.
  void LogIn() {
    EventBus::Instance().Post(LoginResponse());
    if (!store.initialized) store.Ready();
  }
  FakeStore store;
  RecordingNetwork network;
  PurchaseManager* pm = nullptr;
  int ready = 0;
  // The loading states in the order they were posted: true puts the cover up, false takes it down.
  std::vector<bool> loading;
};

std::vector<std::string> Ids(const std::vector<IapItem>& items) {
  std::vector<std::string> ids;
  for (const auto& item : items) ids.push_back(item.SkuName());
  return ids;
}

}  // namespace

TEST(PurchaseCatalogue, HoldsEveryProductInItsOrderWithItsChipsAndForm) {
  const auto ids = Ids(PurchaseManager::InAppPackages());
  ASSERT_EQ(ids.size(), 38u);
  EXPECT_EQ(ids.front(), "coin50k");
  EXPECT_EQ(ids[5], "coin225k");
  // The first three sizes have five ids each and fill places 0 to 14, so coin1500k is at 15 and
  // its first variant at 16. The other four sizes have four ids each: 15 + 4 × 4 = 31, where the
  // chip-bonus products begin, and seven of those make 38.
  EXPECT_EQ(ids[16], "coin1500k1") << "the four largest have no 75 % variant";
  EXPECT_EQ(ids[31], "coin100kso");
  EXPECT_EQ(ids.back(), "coin200000k");
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "coin1500k0"), 0);
  const struct {
    const char* id;
    std::int32_t chip;
    bool discount;
    std::int32_t ratio;
    const char* reference;
    // A product is compared either by price or by chips. Price discounts name a reference product
    // and leave this at 0; chip bonuses leave the name empty and give the smaller amount here, as
    // coin100kso does with 50,000 against its 100,000.
    std::int32_t referenceChip;
  } cases[] = {
      {"coin50k", 50000, true, 0, "coin50k", 0},          {"coin50k0", 50000, true, 75, "coin50k", 0},
      {"coin675k3", 675000, true, 70, "coin675k", 0},     {"coin100000k2", 100000000, true, 50, "coin100000k", 0},
      {"coin100kso", 100000, false, 0, "", 50000},        {"coin1350k", 1350000, false, 0, "", 675000},
      {"coin200000k", 200000000, false, 0, "", 100000000},
  };
  for (const auto& c : cases) {
    const IapItem* item = PurchaseManager::FindItem(c.id);
    ASSERT_NE(item, nullptr) << c.id;
    EXPECT_EQ(item->Chip(), c.chip) << c.id;
    EXPECT_EQ(item->IsPriceDiscount(), c.discount) << c.id;
    EXPECT_EQ(item->DiscountRatio(), c.ratio) << c.id;
    EXPECT_EQ(item->ReferencePriceSku(), c.reference) << c.id;
    EXPECT_EQ(item->ReferenceChip(), c.referenceChip) << c.id;
    EXPECT_EQ(item->ReferencePrice(), "0") << c.id;
    // This is the catalogue before any store price is known: a price discount holds "0", while a
    // chip bonus holds its own id as a placeholder.
    EXPECT_EQ(item->CurrentPrice(), c.discount ? std::string("0") : std::string(c.id)) << c.id;
  }
  ASSERT_EQ(PurchaseManager::SpecialPackList().size(), 17u);
  // A pack naming an id outside the catalogue would give an offer row with no product behind it.
  for (const auto& pack : PurchaseManager::SpecialPackList())
    for (const auto& id : pack) EXPECT_NE(PurchaseManager::FindItem(id), nullptr) << id;
}

TEST_F(PurchaseManagerTest, TheStoreStartsAtTheFirstLoginWithEveryProductAndShowsItsPrices) {
  // The labels are attached before the login because the prices are written when the store reports
  // ready.
  pm->price0 = TextOn("Price0", nullptr);
  pm->price6 = TextOn("Price6", nullptr);
  EventBus::Instance().Post(LoginResponse());
  EventBus::Instance().Post(LoginResponse());
  ASSERT_EQ(store.registered.size(), 39u) << "38 chip products and the ad removal";
  EXPECT_EQ(store.registered.back(), "remove_ad");
  EXPECT_FALSE(pm->IsInitialized());
  store.Ready();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(pm->price0->text, "10.00TRY");
  const auto ids = store.registered;
  // The expected price is worked out from the product's place in the registered list, so it
  // follows if products are added before it; place 27, for example, would give 37.00TRY.
  const auto at = std::find(ids.begin(), ids.end(), "coin100000k") - ids.begin();
  EXPECT_EQ(pm->price6->text, std::to_string(10 + at) + ".00TRY");
}

TEST_F(PurchaseManagerTest, TheButtonsBuyTheCampaignsChipBonusProductsWhileTheOfferSwitchIsOn) {
  LogIn();
  GameObject* campaign = Object("Campaign");
  GameObject* normal = Object("Default");
  pm->campaignAreas = {campaign};
  pm->defaultAreas = {normal};
  PurchaseManager* manager = pm;
  const auto pressAll = [manager] {
    manager->Buy50K();
    manager->Buy225K();
    manager->Buy675K();
    manager->Buy1500K();
    manager->Buy5000K();
    manager->Buy25000K();
    manager->Buy100000K();
  };
  // The switch is off in the first pass and on in the second, so the expected list is seven plain
  // products followed by seven bonus ones.
  for (bool on : {false, true}) {
    UserModelManager::SetCampaign(on);
    EventBus::Instance().Post(UpdateUserModel());
    // No frame runs after the event, so the areas have to change inside its handler.
    EXPECT_EQ(campaign->activeSelf(), on);
    EXPECT_EQ(normal->activeSelf(), !on);
    pressAll();
  }
  // Each bonus product gives twice the chips of the plain one on the same button. The ids follow
  // no single pattern: coin50k becomes coin100kso, but coin675k becomes coin1350k without the
  // suffix, so they cannot be built from the plain id.
  const std::vector<std::string> expected = {"coin50k",    "coin225k",   "coin675k",    "coin1500k",  "coin5000k",
                                             "coin25000k", "coin100000k", "coin100kso", "coin450kso", "coin1350k",
                                             "coin3000kso", "coin10000k", "coin50000k", "coin200000k"};
  EXPECT_EQ(store.started, expected);
  // Seven buttons in two passes make 14.
  EXPECT_EQ(std::count(loading.begin(), loading.end(), true), 14) << "each purchase shows the loading cover";
}

TEST_F(PurchaseManagerTest, NothingIsBoughtBeforeTheStoreIsReadyOrForAProductItDoesNotSell) {
  // Two different refusals are tested: here the store has not been started at all, while further
  // down it is ready but no longer has coin225k.
  pm->Buy50K();
  LogIn();
  store.products.erase("coin225k");
  pm->Buy225K();
  EXPECT_TRUE(store.started.empty());
  // A refused purchase brings no result from the store, so nothing would take the cover down
  // again.
  EXPECT_TRUE(loading.empty()) << "the loading cover is not shown";
  EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialized."));
  EXPECT_TRUE(Logged("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
}

TEST_F(PurchaseManagerTest, APurchaseIsVerifiedByTheServerAndConfirmedOnlyWhenItHasAnswered) {
  LogIn();
  const struct {
    const char* product;
    bool success;
    bool asksAdRemoval;
  } cases[] = {
      {"coin225k", true, true},     // removes ads once verified
      {"coin225k", false, false},   // not verified: no ad removal
      {"coin25000k", true, false},  // never removes ads
      {"coin50000k", true, false},
      {"coin450kso", true, true},
  };
  int token = 0;
  for (const auto& c : cases) {
    // Each round needs its own token, because a token whose verification is under way is not sent
    // a second time. It also lets the confirmation be matched to its round.
    const std::string id = "token-" + std::to_string(++token) + "-abcdefgh";
    store.listener->ProcessPurchase(store.Purchase(c.product, id));
    ASSERT_FALSE(network.calls.empty());
    // A copy, so that it stays valid if running `done` adds another entry and the vector moves its
    // storage.
    auto call = network.calls.back();
    EXPECT_EQ(call.rpc, "chips");
    EXPECT_EQ(call.productId, c.product);
    EXPECT_EQ(call.token, id) << "the token is read out of the receipt";
    EXPECT_EQ(call.coin, PurchaseManager::FindItem(c.product)->Chip());
    // On the first round nothing has been confirmed yet, and back() on an empty vector is
    // undefined, hence the empty check first.
    EXPECT_TRUE(store.confirmed.empty() || store.confirmed.back() != id) << "pending until the server answers";
    const int removeAdsBefore = network.removeAds;
    // Stands for the server's answer. The confirmation and any ad removal must follow within this
    // call, as no frame runs before the checks.
    call.done(c.success);
    EXPECT_EQ(store.confirmed.back(), id) << c.product << ": confirmed whatever the answer";
    // The counter adds up over the rounds, so the difference is compared: the first round takes it
    // from 0 to 1, the second leaves it at 1, and the last takes it to 2.
    EXPECT_EQ(network.removeAds - removeAdsBefore, c.asksAdRemoval ? 1 : 0) << c.product;
  }
  store.listener->ProcessPurchase(store.Purchase("remove_ad", "ad-token-12345678"));
  EXPECT_EQ(network.calls.back().rpc, "ad");
  EXPECT_EQ(network.calls.back().token, "ad-token-12345678");
  // `done` is not run for this purchase, so the line is logged before the server has answered.
  EXPECT_TRUE(Logged("Purchased Remove Ad."));
  EXPECT_TRUE(Logged("Purchased 225000 Chips."));
}

TEST_F(PurchaseManagerTest, ADeliveryWhileItsVerificationIsOnItsWayIsNotSentTwiceAndALoginSendsWhatIsLeftAgain) {
  LogIn();
  const StorePurchase purchase = store.Purchase("coin50k", "token-abcdefgh-1");
  store.listener->ProcessPurchase(purchase);
  // The same token while the first answer is still owed: the manager must drop it without a second
  // call.
  store.listener->ProcessPurchase(purchase);
  EXPECT_EQ(network.calls.size(), 1u);
  // The socket dropped with the answer owed: the next login asks the store to deliver it again.
  EventBus::Instance().Post(LoginResponse());
  // Gives a delayed redelivery request time to run before the count is read.
  MainLoop::Instance().RunFor(1.1);
  EXPECT_EQ(store.redeliveries, 1);
  // The fake only counts redelivery requests, so the test hands the purchase over itself.
  store.listener->ProcessPurchase(purchase);
  EXPECT_EQ(network.calls.size(), 2u) << "after a new login the old answer is lost: it is verified again";
}

TEST_F(PurchaseManagerTest, AFailedPurchaseHidesTheCoverAndOnlyAFailureThatIsNotACancelIsReported) {
  LogIn();
  store.listener->OnPurchaseFailed("coin50k", PurchaseFailureReason::UserCancelled);
  EXPECT_TRUE(network.errors.empty());
  store.listener->OnPurchaseFailed("coin50k", PurchaseFailureReason::PaymentDeclined);
  EXPECT_EQ(network.errors.size(), 1u);
  // One false comes from each failure, the cancel included. There is no true because the failures
  // are reported directly, without a button press first.
  EXPECT_EQ(loading, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Logged("OnPurchaseFailed: FAIL. Product: 'coin50k', PurchaseFailureReason: PaymentDeclined"));
}

TEST_F(PurchaseManagerTest, SpecialOfferRowsFollowTheStageAndTheCampaign) {
  EXPECT_TRUE(pm->GetSpecialOfferPrice().empty()) << "before the store is ready";
  LogIn();
  // Stage 3 selects the 70 % variants, whose ids end in 3. The struck price is the store price of
  // the plain product of the same size.
  SignIn(1000, 3, nlohmann::json::object(), {{"campaign_stage", 3}});
  auto rows = pm->GetSpecialOfferPrice();
  ASSERT_EQ(rows.size(), 3u);
  const char* ids[] = {"coin50k3", "coin225k3", "coin675k3"};
  const char* struck[] = {"coin50k", "coin225k", "coin675k"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[i].IsPriceDiscount());
    EXPECT_EQ(rows[i].SkuName(), ids[i]);
    EXPECT_EQ(rows[i].OldPrice(), pm->PriceText(struck[i]));
    EXPECT_EQ(rows[i].NewPrice(), pm->PriceText(ids[i]));
    EXPECT_EQ(rows[i].Ratio(), 70);
  }
  SignIn(1000, 3, nlohmann::json::object(), {{"campaign_stage", -1}});
  EXPECT_EQ(pm->GetSpecialOfferPrice()[0].SkuName(), "coin50k3") << "a negative stage keeps the pack";
  UserModelManager::SetCampaign(true);
  rows = pm->GetSpecialOfferPrice();
  // Old and new chips per row, each doubled. The third row is the 1,500,000 product, not the
  // 675,000 one that the price pack shows.
  const std::int64_t chips[][2] = {{50000, 100000}, {225000, 450000}, {1500000, 3000000}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(rows[i].IsChipDiscount());
    EXPECT_EQ(rows[i].OldChip(), chips[i][0]);
    EXPECT_EQ(rows[i].NewChip(), chips[i][1]);
  }
  // The campaign overrides the stored stage of -1: 16 is the last index of the 17 packs.
  EXPECT_EQ(pm->SpecialPackStage(), 16);
}

TEST_F(PurchaseManagerTest, ReceiptsReachTheLogWithTheirTokenAndSignatureCut) {
  const std::string token = "0123456789abcdef0123456789abcdef01234567";
  const StorePurchase purchase = store.Purchase("coin50k", token);
  EXPECT_EQ(PurchaseManager::GetPurchaseToken(purchase.receipt), token);
  // Text that cannot be read as a receipt gives an empty token instead of throwing.
  EXPECT_EQ(PurchaseManager::GetPurchaseToken("not a receipt"), "");
  const std::string redacted = PurchaseManager::RedactedReceipt(purchase.receipt);
  EXPECT_EQ(redacted.find(token), std::string::npos);
  EXPECT_EQ(redacted.find("signature-" + token), std::string::npos);
  // Only the last four characters survive, enough to tell receipts apart in a log.
  EXPECT_NE(redacted.find("***4567"), std::string::npos);
  LogIn();
  store.listener->ProcessPurchase(purchase);
  EXPECT_TRUE(Logged("Receipt : "));
  // Searches for the whole token after a real delivery, so it covers each line that processing
  // wrote, not just the receipt line.
  EXPECT_FALSE(Logged(token));
}

TEST_F(PurchaseManagerTest, RestoreRunsWhereTheStoreCanRestoreAndSaysWhyNotElsewhere) {
  pm->RestorePurchases();
  // Readiness is checked before the platform: this platform cannot restore either, yet the first
  // reason given is the missing store.
  EXPECT_TRUE(Logged("RestorePurchases FAIL. Not initialized."));
  LogIn();
  pm->RestorePurchases();
  EXPECT_TRUE(Logged("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
  EXPECT_EQ(store.redeliveries, 0);
  // The platform is read from this field, so the restoring branch can be run on a machine that is
  // not a phone.
  pm->platformName = "IPhonePlayer";
  pm->RestorePurchases();
  EXPECT_EQ(store.redeliveries, 1);
  EXPECT_TRUE(Logged("RestorePurchases continuing: True. If no further messages, no purchases available to restore."));
}
