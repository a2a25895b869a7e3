/*
 * Drives a NetworkManager against a scripted server and checks what account calls do to the
 * balance, the saved preferences, the uploads and the messages shown to the player. A typical test
 * fixes the login answer, starts the manager, scripts an RPC answer, makes the call and then lets
 * Run pass time so that the answer is handled. Results are read from the payload that was sent,
 * from the state shared through UserModelManager and PlayerPrefs, and from the recorded events.
 * Recorders are created after start-up, so the login's own events stay out of their counts.
 */
#include "core/events/LoadingEvent.h"
#include "Protocol.h"
#include "core/events/AdInfoEvent.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/FeedbackResultEvent.h"
#include "core/events/FiveStarSuccessEvent.h"
#include "core/events/NotificationPrizeEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UpdateUserModel.h"
#include "net/NetworkManagerFixture.h"

namespace nmtest {
namespace {

// Text for a verification that the server answered with success false. The next login reports the
// same purchase with a different text.
const char* kPurchaseFailed = "Bir hata oluştu. İncelemeye aldık, geri dönüş yapacağız. İyi oyunlar dileriz.";

class AccountCalls : public NetworkManagerFixture {
 protected:
  // The login answer has to be in place before the manager starts, because start-up logs in and
  // takes the balance from it.
  void StartWithChips(std::int64_t chips) {
    AnswerLogin(LoginData(chips));
    StartManager();
  }
  // Gives JSON null both when the call was never sent and when it went out without a payload, so a
  // comparison with an expected object fails instead of reading an empty result.
  nlohmann::json LastPayload(const std::string& rpc) {
    auto payloads = Socket().SentRpcPayloads(rpc);
    if (payloads.empty() || !payloads.back()) return nullptr;
    return nlohmann::json::parse(*payloads.back());
  }
};

TEST_F(AccountCalls, AdPrizeIsCreditedOnlyWhenTheBalanceGrows) {
  StartWithChips(1000);
  Recorder<AdInfoEvent> infos;
  Recorder<UpdateUserModel> updates;
  // The answer carries the new total, not the amount added. A total of 1000 equals the present
  // balance, so nothing was credited and neither event may appear.
  Socket().AnswerRpc("buy_chips", R"({"chip": 1000})");
  nm->AddChip("200");
  Run(0.1);
  EXPECT_EQ(LastPayload("buy_chips"), (nlohmann::json{{"chip", "200"}, {"reason", "Ad Watched"}}));
  EXPECT_EQ(UserModelManager::Chips(), 1000);
  EXPECT_EQ(infos.count() + updates.count(), 0u);

  // Now 1200 is above 1000, so the balance is replaced and both the announcement and the model
  // update are raised once.
  Socket().AnswerRpc("buy_chips", R"({"chip": 1200})");
  nm->AddChip("200");
  Run(0.1);
  EXPECT_EQ(UserModelManager::Chips(), 1200);
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().InfoText(), "200 çip hediyeniz hesabınıza yüklenmiştir.");
  EXPECT_EQ(updates.count(), 1u);
  EXPECT_TRUE(Logged("Ad watched. Payload : {\"chip\": 1200}"));

  Socket().AnswerRpc("buy_chips", R"({"chip": 1500})");
  nm->JustAddChip("300");
  Run(0.1);
  EXPECT_EQ(LastPayload("buy_chips")["reason"], "Daily Bonus Watched");
  EXPECT_EQ(UserModelManager::Chips(), 1500);
  // Still 1 from the ad prize above: the daily bonus raises the balance from 1200 to 1500 without
  // an announcement.
  EXPECT_EQ(infos.count(), 1u);
}

TEST_F(AccountCalls, TheLastChanceRefundNamesItsPurposeAndIsAnnouncedLikeAnAdPrize) {
  StartWithChips(1000);
  Recorder<AdInfoEvent> infos;
  Socket().AnswerRpc("buy_chips", R"({"chip": 1200})");
  nm->AddLastChanceChip("200");
  Run(0.1);
  // The whole object is compared, so an extra or missing key fails too. Only "purpose" sets this
  // request apart from a plain ad prize; the reason stays the same.
  EXPECT_EQ(LastPayload("buy_chips"),
            (nlohmann::json{{"chip", "200"}, {"reason", "Ad Watched"}, {"purpose", "last_chance"}}));
  EXPECT_EQ(UserModelManager::Chips(), 1200);
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().InfoText(), "200 çip hediyeniz hesabınıza yüklenmiştir.");
}

TEST_F(AccountCalls, FiveStarPrizeOfZeroShowsTheAlreadyClaimedMessage) {
  StartWithChips(1000);
  Recorder<ServerInfoEvent> infos;
  Recorder<FiveStarSuccessEvent> success;
  // Zero stands for a prize that was already taken. It must not be stored as a balance, which is
  // why 1000 is expected to survive below.
  Socket().AnswerRpc("fiveStarPrize", R"({"chip": 0})");
  nm->ClaimFiveStarPrize();
  Run(0.1);
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().Info(), "Ödülü daha önce aldığınız için bu kampanyadan yararlanamazsınız.");
  EXPECT_EQ(UserModelManager::Chips(), 1000);
  EXPECT_EQ(success.count(), 0u);
  EXPECT_TRUE(Logged("Five Star Prize Claimed"));

  // 3000 replaces the balance of 1000; adding it would give 4000.
  Socket().AnswerRpc("fiveStarPrize", R"({"chip": 3000})");
  nm->ClaimFiveStarPrize();
  Run(0.1);
  EXPECT_EQ(success.count(), 1u);
  EXPECT_EQ(UserModelManager::Chips(), 3000);
}

TEST_F(AccountCalls, FailedVerificationKeepsTheMarkerForTheNextLogin) {
  StartWithChips(1000);
  Recorder<ServerInfoEvent> infos;
  // The call itself succeeds and the server says no, so the callback does run, with false. A call
  // that fails outright is a different case, tested next.
  Socket().AnswerRpc("google_verify_payment", R"({"success": false})");
  std::vector<bool> results;
  nm->BeforeBuyChips("chips_25k", 25000, "token-1", [&](bool ok) { results.push_back(ok); });
  Run(0.1);
  // Every value travels as a string, the flag and the coin amount included.
  EXPECT_EQ(LastPayload("google_verify_payment"),
            (nlohmann::json{{"product_id", "chips_25k"}, {"package_name", "com.quendel.zarvento"},
                            {"purchase_token", "token-1"}, {"is_subscription", "false"}, {"coin_amount", "25000"}}));
  EXPECT_EQ(results, std::vector<bool>{false});
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().Info(), kPurchaseFailed);
  // The marker is the coin amount of the unsettled purchase, kept in the preferences so that it
  // outlives the connection.
  EXPECT_EQ(PlayerPrefs::GetString("iau1"), "25000");
  ASSERT_FALSE(cloud->names.empty());
  // rfind with start position 0 can match only at the beginning, so a result of 0 means that the
  // name starts with "fail/".
  EXPECT_EQ(cloud->names.back().rfind("fail/", 0), 0u);

  // A new connection logs in again and finds the marker. The message count goes from 1 to 2, and
  // the marker is removed so that the same purchase is reported once.
  Socket().ServerClose();
  Run(0.1);
  nm->Reconnect();
  Run(0.1);
  ASSERT_EQ(infos.count(), 2u);
  EXPECT_EQ(infos.last().Info(),
            "Satın alma esnasında hata oluştu. Şu anda işlemi inceliyoruz. Size gerekli dönüşü yapacağız.");
  EXPECT_FALSE(PlayerPrefs::HasKey("iau1"));
}

TEST_F(AccountCalls, AVerificationCallThatFailsHidesTheLoadingCoverAndKeepsTheMarker) {
  StartWithChips(1000);
  Recorder<LoadingEvent> covers;
  std::vector<bool> results;
  Socket().FailRpc("google_verify_payment", Error{"down", 13});
  nm->BeforeBuyChips("coin50k", 50000, "token-9", [&](bool ok) { results.push_back(ok); });
  Socket().FailRpc("google_verify_payment_ad", Error{"down", 13});
  nm->BeforeRemoveAd("remove_ad", "token-10", [&](bool ok) { results.push_back(ok); });
  Run(0.1);
  EXPECT_TRUE(results.empty()) << "a failed call calls nothing back";
  // Both calls together raise two cover events, and the last one has to leave the cover hidden or
  // the player would be stuck behind it.
  ASSERT_EQ(covers.count(), 2u);
  EXPECT_FALSE(covers.last().IsActive());
  // The amount comes from the chip purchase; the ad removal that failed after it did not overwrite
  // the marker.
  EXPECT_EQ(PlayerPrefs::GetString("iau1"), "50000") << "the next login reports it";
  EXPECT_EQ(UserModelManager::Chips(), 1000);
}

TEST_F(AccountCalls, VerifiedPurchaseCreditsTheNewBalanceAndClearsTheMarker) {
  StartWithChips(1000);
  Recorder<BuyChipsEvent> bought;
  // 26000 is the balance after the purchase, 1000 + 25000. The event below reports the 25000
  // bought, not this total.
  Socket().AnswerRpc("google_verify_payment", R"({"success": true, "coin": 26000})");
  std::vector<bool> results;
  nm->BeforeBuyChips("chips_25k", 25000, "token-2", [&](bool ok) { results.push_back(ok); });
  Run(0.1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(UserModelManager::Chips(), 26000);
  ASSERT_EQ(bought.count(), 1u);
  EXPECT_TRUE(bought.last().IsSuccess());
  EXPECT_EQ(bought.last().Chip(), 25000);
  EXPECT_FALSE(PlayerPrefs::HasKey("iau1"));
  EXPECT_EQ(cloud->names.back().rfind("buys/", 0), 0u);
}

TEST_F(AccountCalls, AdRemovalTellsTheStoreBeforeTheRecordChanges) {
  StartWithChips(1000);
  Socket().AnswerRpc("google_verify_payment_ad", R"({"success": true})");
  std::vector<bool> removedWhenCalled;
  // The callback samples the record while it runs. False there and true after Run show that the
  // store is told first and the record changes afterwards.
  nm->BeforeRemoveAd("remove_ads", "token-3-0123456789",
                     [&](bool ok) { removedWhenCalled.push_back(ok && UserModelManager::IsRemoveAd()); });
  Run(0.1);
  EXPECT_EQ(removedWhenCalled, std::vector<bool>{false});
  EXPECT_TRUE(UserModelManager::IsRemoveAd());
  EXPECT_EQ(ads.removeAds, 1);
  // The token is a credential: the log keeps its end only.
  EXPECT_TRUE(Logged("Remove Ad Purchased. Payload : ***6789"));
  EXPECT_FALSE(Logged("token-3-0123456789"));
}

TEST_F(AccountCalls, RemoveAdSucceedsOnlyOnOk) {
  StartWithChips(1000);
  Recorder<ServerInfoEvent> infos;
  // An answered call is not enough: any "ok" value other than the text "ok" has to leave the
  // record alone. The single message counted at the end belongs to the second attempt.
  Socket().AnswerRpc("buy_remove_ad", R"({"ok": "no"})");
  nm->RemoveAd();
  Run(0.1);
  EXPECT_FALSE(UserModelManager::IsRemoveAd());
  Socket().AnswerRpc("buy_remove_ad", R"({"ok": "ok"})");
  nm->RemoveAd();
  Run(0.1);
  EXPECT_TRUE(UserModelManager::IsRemoveAd());
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().Info(), "Reklamlar Kaldırılmıştır. İyi oyunlar dileriz.");
}

TEST_F(AccountCalls, OpenedGiftNotificationIsClaimedAfterTheNextConnection) {
  StartWithChips(1000);
  Run(2);  // past this connection's gift check
  Recorder<NotificationPrizeEvent> prizes;
  nm->HandleNotificationOpened({"n1", "Hediye", "", {{"prize", "5000"}}});
  Run(2);
  EXPECT_TRUE(Socket().SentRpcPayloads("buy_chips").empty()) << "claimed only after a new connection";

  Socket().ServerClose();
  Run(0.1);
  // Scripted on Server() because no connection stands here: the old one is closed and Reconnect
  // comes next.
  Server().AnswerRpc("buy_chips", R"({"chip": 6000})");
  nm->Reconnect();
  Run(0.5);
  EXPECT_TRUE(Socket().SentRpcPayloads("buy_chips").empty()) << "one second after connecting";
  // Brings the time since the reconnect to about 1.5 seconds, past the one-second wait before the
  // gift is claimed.
  Run(1);
  EXPECT_EQ(LastPayload("buy_chips"), (nlohmann::json{{"chip", "5000"}, {"reason", "Notification"}}));
  ASSERT_EQ(prizes.count(), 1u);
  EXPECT_EQ(prizes.last().Prize(), "5000");
  EXPECT_EQ(UserModelManager::Chips(), 6000);
  // The stored gift has to be gone after the claim, or a later connection would claim it again.
  EXPECT_FALSE(nm->NotifPrize());
}

TEST_F(AccountCalls, SpinStoresTheBalanceAndHandsTheMultiplierToTheMainLoop) {
  StartWithChips(1000);
  // 800 is the balance after the stake of 200. The multiplier is only passed on to the callback
  // and is not applied to the chips.
  Socket().AnswerRpc("spin", R"({"chip": 800, "mult": 3})");
  std::vector<int> mults;
  nm->Spin("200", [&](int mult) { mults.push_back(mult); });
  Run(0.1);
  EXPECT_EQ(LastPayload("spin"), (nlohmann::json{{"chips", "200"}}));
  EXPECT_EQ(UserModelManager::Chips(), 800);
  EXPECT_EQ(mults, std::vector<int>{3});

  Socket().FailRpc("spin", Error{"down", 13});
  nm->Spin("200", [&](int mult) { mults.push_back(mult); });
  Run(0.1);
  EXPECT_EQ(mults.size(), 1u) << "a failed call calls nothing back";
}

TEST_F(AccountCalls, DailyBonusIsStoredOnlyWhenThereIsOne) {
  StartWithChips(1000);
  Recorder<UpdateUserModel> updates;
  // With a bonus of 0 no update is raised, even though the answer also carries a next time.
  Socket().AnswerRpc("get_next_daily_bonus", R"({"bonus": 0, "next_daily": 5})");
  nm->GetNextDailyBonus();
  Run(0.1);
  EXPECT_EQ(updates.count(), 0u);
  Socket().AnswerRpc("get_next_daily_bonus", R"({"bonus": 750, "next_daily": 1700086400})");
  nm->GetNextDailyBonus();
  Run(0.1);
  EXPECT_EQ(UserModelManager::DailyBonusChip(), 750);
  EXPECT_EQ(UserModelManager::NextDailyBonusTime(), 1700086400);
  EXPECT_EQ(updates.count(), 1u);
}

TEST_F(AccountCalls, DisplayNameGoesToTheAccount) {
  StartWithChips(1000);
  nm->UpdateUserName("Ayşe", "http://p/a.png");
  Run(0.1);
  auto sent = Socket().SentBodies("account_update");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (nlohmann::json{{"display_name", "Ayşe"}, {"avatar_url", "http://p/a.png"}}));
}

TEST_F(AccountCalls, ProblemReportUploadNameKeepsToSafePathCharacters) {
  // The second value is full of dots, slashes and a blank. The upload name must still pass the
  // path check and keep its "logs/log" start.
  AnswerLogin(LoginData(1000, "../../etc/pass wd"));
  StartManager();
  Recorder<FeedbackResultEvent> results;
  nm->SendFeedbackToServer(false, true, false);
  Run(0.1);
  ASSERT_EQ(cloud->names.size(), 1u);
  EXPECT_TRUE(Protocol::IsSafeStoragePath(cloud->names[0])) << cloud->names[0];
  EXPECT_EQ(cloud->names[0].rfind("logs/log", 0), 0u);
  ASSERT_EQ(results.count(), 1u);
  EXPECT_TRUE(results.last().IsSuccess());

  cloud->succeed = false;
  nm->SendFeedbackToServer(false, true, false);
  nm->SendFeedbackToServer(true, false, false);  // purchase reports fail silently
  Run(0.1);
  // Two uploads failed but the count rose only from 1 to 2, since the purchase report raises no
  // result.
  ASSERT_EQ(results.count(), 2u);
  EXPECT_FALSE(results.last().IsSuccess());
}

TEST_F(AccountCalls, UnixTimeNowIsWholeSecondsSinceTheEpoch) {
  std::int64_t now = NetworkManager::UnixTimeNow();
  // The bounds pin the unit: the same moment in milliseconds would be a thousand times larger and
  // break the upper one.
  EXPECT_GT(now, 1'700'000'000);
  EXPECT_LT(now, 4'000'000'000);
}

}  // namespace
}  // namespace nmtest
