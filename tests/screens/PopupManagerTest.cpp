/*
 * Exercises the popup manager from the outside: a test posts an event or calls the manager, looks
 * at the newest popup, presses its buttons and checks which manager double was called, what was
 * logged and what is still open. Popups are kept in a list from oldest to newest, and the order
 * matters both for what lies on top and for what closing one does to the rest. Some kinds bar
 * others while open, and some events are handled only on the next main loop frame, so the tests
 * run frames before they look. Time-based effects are reached by running the loop for a set time.
 */
#include <thread>

#include "platform/services/LocalBrowser.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"

#include "PopupSceneFixture.h"
#include "core/ButtonLogger.h"
#include "core/events/ButtonSoundEvent.h"
#include "core/events/AdInfoEvent.h"
#include "core/events/AdRequestEvent.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/FacebookPrizeEvent.h"
#include "core/events/FeedbackResultEvent.h"
#include "core/events/FiveStarSuccessEvent.h"
#include "core/events/ForceUpdateEvent.h"
#include "core/events/InsufficientChipEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/NotificationPrizeEvent.h"
#include "core/events/OpenBuyChipsScreen.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/events/QuitAppEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/ServerUpdateEvent.h"
#include "core/events/ShowDuelloRequest.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ShowFacebookPopup.h"
#include "core/events/ShowFiveStarPopup.h"
#include "core/events/SomeoneWantBeFriendRequest.h"
#include "core/events/SomeoneWantBeFriendResponse.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/StartAlreadyEvent.h"
#include "core/events/StartFacebookLoginEvent.h"
#include "core/events/UnderConstructionEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "screens/UIManager.h"

using namespace screens_test;

namespace {

class PopupManagerTest : public PopupSceneFixture {
 protected:
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST_F(PopupManagerTest, EachKindShowsItsTitleBodyAndButtonsAndLogsItsLine) {
  // The 500 here is the amount the daily bonus row expects in its text; UpdateUserModel opens that
  // popup only while the bonus can still be claimed.
  SignIn(1000, 3, {}, {{"daily_bonus", 500}});
  struct Case {
    std::function<void()> open;
    PopupType kind;
    std::string title, body;
    bool twoButtons;
    std::string log;
  };
  // The returned closure holds its own copy of the event with its exact type, so a row can be
  // built now and posted later in the loop.
  auto post = [](auto event) { return [event] { EventBus::Instance().Post(event); }; };
  const std::vector<Case> cases = {
      {[] { EventBus::Instance().Post(DisconnectEvent(true)); Frames(); }, PopupType::DISCONNECT, "UYARI",
       "Bağlantın koptu.\nTekrar bağlan.", false, "Disconnect popup showing."},
      {[this] { pm->ShowLeaveGameArea(); }, PopupType::LEAVE, "MASADAN AYRIL", "Masadan ayrılırsan oyunu kaybedersin.",
       true, "Leave game popup showing."},
      {post(UpdateUserModel()), PopupType::DAILY_BONUS, "GÜNLÜK BONUS", "Günlük bonusun olan\n500 çip\nyüklenmiştir.",
       false, "Daily bonus popup showing."},
      {post(FacebookPrizeEvent()), PopupType::FACEBOOK_PRIZE, "FACEBOOK HEDİYESİ",
       "Facebook hediyen olan 1000 çip\n hesabına yüklenmiştir.", false, "Facebook prize popup showing."},
      {post(InsufficientChipEvent()), PopupType::INSUFFICIENT, "YETERSİZ ÇİP",
       "Bu masaya girebilmek için çip satın alabilirsin ya da daha küçük masaları deneyebilirsin.", true,
       "Insufficient popup showing."},
      {post(ForceUpdateEvent()), PopupType::FORCE_UPDATE, "GÜNCELLEME GEREKLİ",
       "Oyuna girmek için\ngüncel versiyonu indirmelisin.", false, "Force update popup showing."},
      {post(MatchmakingFailedEvent()), PopupType::MATCHMAKING_FAILED, "OYUNCU BULUNAMADI",
       "Herhangi bir oyuna giremedin.\nLütfen tekrar dene.", false, "Matchmaking failed popup showing."},
      {post(ServerUpdateEvent("Yeni sürüm hazır")), PopupType::SERVER_UPDATE, "GÜNCELLEME", "Yeni sürüm hazır", false,
       "Server update popup showing."},
      {post(FeedbackResultEvent(true)), PopupType::FEEDBACK_RESULT, "ÖNERİ", "Önerin ulaştı. Teşekkürler.", false,
       "Feedback result popup showing. Is success : True"},
      {post(FeedbackResultEvent(false)), PopupType::FEEDBACK_RESULT, "ÖNERİ", "Önerin ulaşmadı. Lütfen tekrar dene.",
       false, "Feedback result popup showing. Is success : False"},
      {post(BuyChipsEvent(true, 2500)), PopupType::BUY_CHIPS, "ÇİP SATIŞI", "2500 çip hesabına yatırıldı.", false,
       "Buy chips popup showing. Chip : 2500 is success : True"},
      {post(BuyChipsEvent(false, 0)), PopupType::BUY_CHIPS, "ÇİP SATIŞI",
       "İşlem esnasında bir sorun oluştu. İnceliyoruz.", false, "Buy chips popup showing. Chip : 0 is success : False"},
      {[] { EventBus::Instance().Post(SomeoneWantBeFriendResponse()); Frames(); }, PopupType::FRIEND_RESPONSE,
       "ARKADAŞLIK CEVABI", "Arkadaşlık isteğin kabul edildi.", false, "Friend response (to sender) popup showing."},
      {post(StartAlreadyEvent()), PopupType::PLAY_WITH_ME_RESPONSE, "OYUN DAVETİ", "Girmek istediğin masa kapanmış.",
       false, "Play with me response popup showing."},
      {post(ShowDuelloResponse()), PopupType::DUELLO_RESPONSE, "RÖVANŞ DAVETİ", "Rakibin rövanş davetini kabul etmedi.",
       false, "Duello response popup showing."},
      {post(YouAreTooGoodPopupEvent()), PopupType::TOO_GOOD, "Fazla İyisin",
       "Bu masa için fazla iyisin. Daha zor masaları seçmelisin.", false, "Too good popup showing"},
      {post(FiveStarSuccessEvent()), PopupType::FIVE_STAR_SUCCESS, "5 YILDIZ ÖDÜLÜ",
       "TEŞEKKÜR EDERİZ. 1000 ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR", false, "Five star success popup showing"},
      {post(NotificationPrizeEvent("750")), PopupType::NOTIF_PRIZE, "BİLDİRİM ÖDÜLÜ",
       "750 ÇİP ÖDÜLÜNÜZ HESABINIZA YATIRILMIŞTIR", false, "Notif prize popup showing"},
      {post(AdInfoEvent("Reklam yok")), PopupType::AD_INFO, "REKLAM", "Reklam yok", false, "Ad info popup showing"},
      {post(QuitAppEvent()), PopupType::QUIT, "Oyundan Çık", "Oyundan ayrılmak istediğine emin misin?", true,
       "Quit app popup showing"},
      {post(UnderConstructionEvent("Bakımdayız")), PopupType::CONSTRUCTION, "ÇALIŞMA", "Bakımdayız", false,
       "Construction popup showing"},
      {post(ServerInfoEvent("Bilgi")), PopupType::SERVER_INFO, "BİLGİLENDİRME", "Bilgi", false,
       "Server info popup showing"},
      {post(AdRequestEvent("İzle, kazan")), PopupType::AD_REQUEST, "ÇİP KAZAN", "İzle, kazan", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Popup::TypeName(c.kind));
    c.open();
    // Fatal on purpose: Top() is dereferenced below, and more than one popup would mean the
    // previous row was not cleared.
    ASSERT_EQ(OpenCount(), 1);
    Popup* p = Top();
    EXPECT_EQ(p->GetType(), c.kind);
    EXPECT_EQ(pm->CurrentPopupType(), c.kind);
    EXPECT_EQ(p->title->text, c.title);
    EXPECT_EQ(p->info->text, c.body);
    EXPECT_EQ(TwoButtons(p), c.twoButtons);
    // The single-button area and the two-button area exclude each other, so one flag per row
    // decides both checks.
    EXPECT_EQ(p->okArea->activeSelf(), !c.twoButtons);
    // The ad request row has an empty log text, which means that no line is checked for it.
    if (!c.log.empty()) {
      EXPECT_TRUE(Logged(c.log));
    }
    // Every row must start with no popup open. Disconnect, server update and construction popups
    // bar later ones, so one left behind would make the next row fail.
    pm->DeleteAllPopups();
    // Set by hand because the disconnect row is cleared without pressing its button, the step that
    // otherwise ends this state.
    pm->isShowingDisconnect = false;
  }
}

// Three requests share the FriendPopup view but differ in timing and in their answers: the friend
// request appears after a frame, the other two at once, and refusing sends a message for the
// rematch alone of the two that are refused here.
TEST_F(PopupManagerTest, FriendRequestPlayInvitationAndRematchShowThePlayerAndAnswer) {
  EventBus::Instance().Post(SomeoneWantBeFriendRequest("Mert", "http://pp/mert", "u7", "n9"));
  EXPECT_EQ(OpenCount(), 0);  // made on the main loop
  Frames();
  auto* request = dynamic_cast<FriendPopup*>(Top());
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->friendPopupTitle->text, "ARKADAŞLIK İSTEĞİ");
  EXPECT_EQ(request->friendPopupText->text, "Mert seninle arkadaş olmak istiyor. Kabul eder misin?");
  EXPECT_EQ(request->pp->sprite, "http://pp/mert");
  request->friendPopupOkButton->Click();
  // The event's third and fourth arguments, u7 and n9, must reach the friends manager in that
  // order.
  EXPECT_EQ(friends.calls, std::vector<std::string>{"AcceptFriendRequest u7 n9"});
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_TRUE(Logged("WANT_BE_FRIEND accept."));

  // All arguments are strings and easy to swap: the third, 5000, is the stake in the text, and the
  // fourth, 2, is the room id in the log line.
  EventBus::Instance().Post(PlayWithMeEvent("u8", "Deniz", "5000", "2", "http://pp/deniz", "m1"));
  auto* invite = dynamic_cast<FriendPopup*>(Top());
  ASSERT_NE(invite, nullptr);
  EXPECT_EQ(invite->friendPopupTitle->text, "OYUN DAVETİ");
  EXPECT_EQ(invite->friendPopupText->text, "Deniz seninle 5000 çiplik oyun oynamak istiyor. Kabul eder misin?");
  EXPECT_TRUE(Logged("Play with me request popup showing. Sender Uid : u8 Room Id :2"));
  invite->friendPopupCancelButton->Click();
  EXPECT_TRUE(messages.calls.empty());  // refusing a play invitation sends nothing
  EXPECT_EQ(OpenCount(), 0);

  EventBus::Instance().Post(ShowDuelloRequest("Can", "http://pp/can", "u9", "3"));
  auto* rematch = dynamic_cast<FriendPopup*>(Top());
  ASSERT_NE(rematch, nullptr);
  EXPECT_EQ(rematch->friendPopupTitle->text, "RÖVANŞ!");
  EXPECT_EQ(rematch->friendPopupText->text, "Can rövanş yapmak istiyor. Kabul eder misin?");
  EXPECT_TRUE(Logged("Duello request popup showing. Uid : u9 room id : 3"));
  rematch->friendPopupCancelButton->Click();
  // The list was still empty after the refused invitation, so this single entry comes from the
  // rematch.
  EXPECT_EQ(messages.calls, std::vector<std::string>{"RejectDuelloRequest"});
  EXPECT_TRUE(Logged("DUELLO reject."));
}

TEST_F(PopupManagerTest, EveryPopupButtonTapLogsItsLineAndPlaysTheSoundOnce) {
  // The scene's tap loggers on the templates' buttons; each popup clones them and rebinds.
  Popup* p = pm->_popup;
  FriendPopup* f = pm->_friendPopup;
  // The loggers must be in place before the first popup opens, because a clone carries the
  // components its template had at that moment.
  for (Button* b : {p->okAreaButton, p->okCancelAreaOkButton, p->okCancelAreaCancelButton, f->friendPopupOkButton,
                    f->friendPopupCancelButton, pm->fiveStarsPopup->closeButton, pm->facebookPopup->closeButton,
                    pm->_feedbackPopup->cancelButton})
    b->gameObject()->AddComponent<ButtonLogger>();
  Recorder<Events::ButtonSoundEvent> sounds;
  struct Case {
    std::function<void()> open;
    std::function<Button*()> button;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[] { EventBus::Instance().Post(ServerInfoEvent("bir")); }, [this] { return Top()->okAreaButton; }, "Ok Clicked"},
      {[] { EventBus::Instance().Post(QuitAppEvent()); }, [this] { return Top()->okCancelAreaCancelButton; },
       "Cancel Clicked"},
      {[] { EventBus::Instance().Post(ShowDuelloRequest("Can", "", "u9", "3")); },
       [this] { return dynamic_cast<FriendPopup*>(Top())->friendPopupCancelButton; }, "Reject Clicked"},
      {[] { EventBus::Instance().Post(ShowFiveStarPopup()); },
       [this] { return dynamic_cast<StarPopup*>(Top())->closeButton; }, "Close Clicked"},
      {[] { EventBus::Instance().Post(ShowFacebookPopup()); },
       [this] { return dynamic_cast<FacebookPopup*>(Top())->closeButton; }, "Close Clicked"},
      {[this] { pm->ShowFeedbackPopup(); }, [this] { return dynamic_cast<FeedbackPopup*>(Top())->cancelButton; },
       "Cancel Clicked"},
  };
  for (int round = 0; round < 2; ++round)  // the second popup of a kind is rebound again
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].line + " case " + std::to_string(i) + " round " + std::to_string(round));
      cases[i].open();
      // Gives the new clone a frame to start before it is tapped; views may bind their buttons
      // only then.
      Frames();
      ASSERT_EQ(OpenCount(), 1);
      int soundsBefore = sounds.count;
      // Counted rather than just looked for, since the log keeps earlier lines: case 1 has already
      // written "Cancel Clicked" when case 5 expects one more. The closing " ]" ties the match to
      // the end of the logged entry.
      size_t linesBefore = Count(LogText(), cases[i].line + " ]");
      // The tap goes to the object instead of through Button::Click, so one tap has to reach both
      // the logger and the popup's own action.
      ASSERT_TRUE(Scene::Tap(cases[i].button()->gameObject()));
      Frames();
      EXPECT_EQ(sounds.count, soundsBefore + 1);
      EXPECT_EQ(Count(LogText(), cases[i].line + " ]"), linesBefore + 1);
      EXPECT_EQ(OpenCount(), 0);  // and the popup's own action still ran
    }
}

TEST_F(PopupManagerTest, AcceptingOneOfTwoRematchRequestsClosesBothAndShowsTheLoadingCover) {
  Recorder<LoadingEvent> loading;
  EventBus::Instance().Post(ShowDuelloRequest("Can", "", "u9", "3"));
  EventBus::Instance().Post(ShowDuelloRequest("Ece", "", "u5", "1"));
  // An unrelated popup opened last; it has to survive, which shows that accepting clears the
  // rematch requests and not the whole list.
  EventBus::Instance().Post(ServerInfoEvent("arada"));
  ASSERT_EQ(OpenCount(), 3);
  // Index 0 is the oldest popup, Can's request, so the answer is given from underneath two others.
  auto* first = dynamic_cast<FriendPopup*>(pm->popupList[0]);
  first->friendPopupOkButton->Click();
  // The text ends in a space because the last field of the call is empty for a rematch.
  EXPECT_EQ(messages.calls, std::vector<std::string>{"AcceptPlayRequest u9 3 "});
  ASSERT_EQ(loading.count, 1);
  EXPECT_TRUE(loading.last->IsActive());
  EXPECT_EQ(loading.last->Text(), "YÜKLENİYOR");
  // Three were open and both rematch requests went, so one is left.
  ASSERT_EQ(OpenCount(), 1);
  EXPECT_EQ(Top()->GetType(), PopupType::SERVER_INFO);
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::SERVER_INFO);
  EXPECT_TRUE(loadedPictures.empty());  // no picture address, nothing loaded
}

// Answers three stacked popups from the top down. The open list and the children of the layer must
// agree after each close.
TEST_F(PopupManagerTest, PopupsStackNewestOnTopAndTheOneBelowStillAnswers) {
  EventBus::Instance().Post(ServerInfoEvent("bir"));
  EventBus::Instance().Post(QuitAppEvent());
  EventBus::Instance().Post(ServerInfoEvent("üç"));
  ASSERT_EQ(context->childCount(), 3);
  EXPECT_EQ(context->GetChild(2)->GetComponent<Popup>()->info->text, "üç");  // drawn last: on top

  Confirm(Top());
  // Lets the closed view leave its layer before the children are counted.
  Frames();
  ASSERT_EQ(context->childCount(), 2);
  Popup* second = Top();
  EXPECT_EQ(second->GetType(), PopupType::QUIT);
  // Closing sets the current kind from the oldest popup left.
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::SERVER_INFO);
  Cancel(second);
  Frames();
  EXPECT_EQ(context->childCount(), 1);
  EXPECT_EQ(Top()->info->text, "bir");
  // The cancelled quit prompt must close without asking the loop to stop.
  EXPECT_FALSE(MainLoop::Instance().QuitRequested());
}

TEST_F(PopupManagerTest, LostConnectionBlocksEveryOtherPopupUntilReconnectAndNothingIsQueued) {
  EventBus::Instance().Post(DisconnectEvent(true));
  Frames();
  ASSERT_EQ(OpenCount(), 1);
  EXPECT_TRUE(pm->isShowingDisconnect);

  EventBus::Instance().Post(ServerInfoEvent("düşmez"));
  EventBus::Instance().Post(SomeoneWantBeFriendRequest("Mert", "", "u7", "n9"));
  EventBus::Instance().Post(DisconnectEvent(true));
  // The friend request waits for the main loop, so frames must run before its absence proves that
  // it was turned away and not merely late.
  Frames(3);
  EXPECT_EQ(OpenCount(), 1);

  Confirm(Top());
  // Exactly one call, although the loss was reported twice: the second report added neither a
  // popup nor a reconnect.
  EXPECT_EQ(network.calls, std::vector<std::string>{"Reconnect"});
  EXPECT_FALSE(pm->isShowingDisconnect);
  EXPECT_TRUE(Logged("DISCONNECT accept."));
  // A popup held back during the loss would turn up in these frames; the zero count shows that
  // blocked ones are dropped for good.
  Frames(3);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(context->childCount(), 0);

  // The same kind of event that was refused during the loss opens a popup again now that the flag
  // is cleared.
  EventBus::Instance().Post(ServerInfoEvent("şimdi"));
  EXPECT_EQ(OpenCount(), 1);
}

TEST_F(PopupManagerTest, ServerUpdateAndMaintenanceBlockEveryKindTheirOwnIncluded) {
  ServerUpdateEvent update("güncelle");
  UnderConstructionEvent construction("bakım");
  // The casts give both pairs one type, as the braced list requires. Both events are locals
  // declared above, so the pointers stay valid through the loop.
  for (auto [type, event] : {std::pair{PopupType::SERVER_UPDATE, static_cast<const BaseEvent*>(&update)},
                             std::pair{PopupType::CONSTRUCTION, static_cast<const BaseEvent*>(&construction)}}) {
    SCOPED_TRACE(Popup::TypeName(type));
    pm->CreatePopup(type, event);
    // A second popup of the same kind has to be refused as well, as do the prize and matchmaking
    // events after it.
    pm->CreatePopup(type, event);
    EventBus::Instance().Post(FacebookPrizeEvent());
    EventBus::Instance().Post(MatchmakingFailedEvent());
    EXPECT_EQ(OpenCount(), 1);
    // Removing the blocker lifts the block; without this the construction round would find the
    // server update popup still in the way.
    pm->DeleteAllPopups();
  }
}

TEST_F(PopupManagerTest, ConnectionAttemptNoticeShowsAndClosesNothing) {
  Recorder<LoadingEvent> loading;
  EventBus::Instance().Post(ServerInfoEvent("açık"));
  EventBus::Instance().Post(DisconnectEvent(false));
  Frames();
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_FALSE(pm->isShowingDisconnect);
  // The same event with true does post a LoadingEvent, so a count of zero separates the two cases.
  EXPECT_EQ(loading.count, 0);
}

TEST_F(PopupManagerTest, LostConnectionPopupHidesTheLoadingCover) {
  Recorder<LoadingEvent> loading;
  EventBus::Instance().Post(DisconnectEvent(true));
  Frames();
  ASSERT_EQ(loading.count, 1);
  // The event is sent with its active flag off but still carries the usual caption, so a receiver
  // must go by the flag and not by an empty text.
  EXPECT_FALSE(loading.last->IsActive());
  EXPECT_EQ(loading.last->Text(), "YÜKLENİYOR");
}

TEST_F(PopupManagerTest, FriendRequestFromTheSocketThreadIsShownOnTheMainLoop) {
  std::thread socketThread([] { EventBus::Instance().Post(SomeoneWantBeFriendRequest("Mert", "", "u7", "n9")); });
  // Joining first means the post has fully returned, so the checks below see its final result and
  // not a moment in between.
  socketThread.join();
  // Nothing may be built on the posting thread; the work has to sit in the dispatcher until a
  // frame on the main thread runs it.
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_TRUE(MainThreadDispatcher::HasPending());
  Frames();
  ASSERT_EQ(OpenCount(), 1);
  EXPECT_EQ(Top()->GetType(), PopupType::WANT_BE_FRIEND);
}

TEST_F(PopupManagerTest, ClosingTheSaleResultAlsoClosesAnOfferOnlyWhenItIsTheOldest) {
  // The order opened here is offer, then sale result. The offer is at the front of the list, so
  // confirming the sale closes both and 2 becomes 0.
  EventBus::Instance().Post(SpecialOfferEvent(purchases.offer));
  EventBus::Instance().Post(BuyChipsEvent(true, 1500));
  ASSERT_EQ(OpenCount(), 2);
  Confirm(Top());
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::NONE);

  // Now the order is info, offer, sale result. The front of the list is not an offer, so just the
  // sale result closes and 3 becomes 2.
  EventBus::Instance().Post(ServerInfoEvent("en eski"));
  EventBus::Instance().Post(SpecialOfferEvent(purchases.offer));
  EventBus::Instance().Post(BuyChipsEvent(true, 1500));
  Confirm(Top());
  ASSERT_EQ(OpenCount(), 2);
  EXPECT_EQ(Top()->GetType(), PopupType::SPECIAL_OFFER);
}

TEST_F(PopupManagerTest, SpecialOfferBuysTheRowsProductAndStaysOpenUntilClosed) {
  // One row of each sort: the first raises the chips from 1000 to 1500 at a single price, the
  // second cuts the price of 5000 chips from 19,99 to 9,99.
  purchases.offer = {Models::CampaignItem("pack_chips", 1000, 1500, "9,99 TL", true),
                     Models::CampaignItem("pack_price", "19,99 TL", "9,99 TL", 5000, 50)};
  EventBus::Instance().Post(SpecialOfferEvent(purchases.offer));
  auto* offer = dynamic_cast<SpecialOfferPopup*>(Top());
  ASSERT_NE(offer, nullptr);
  Frames();  // the view binds its buttons when it starts
  // Each row has an area for either sort of discount, and the item in that row decides which one
  // is switched on.
  EXPECT_TRUE(offer->chipDiscountAreaList[0]->activeSelf());
  EXPECT_FALSE(offer->priceDiscountAreaList[0]->activeSelf());
  EXPECT_TRUE(offer->priceDiscountAreaList[1]->activeSelf());
  EXPECT_EQ(offer->discountRatioList[1]->text, "%50 indirim");
  EXPECT_EQ(offer->defaultPriceList[0]->text, "9,99 TL");

  // Row 1 is pressed before row 0, and through a different button list, so the recorded products
  // must follow the row index and not the order of the clicks.
  offer->buyAreaPriceList[1]->Click();
  offer->buyButtonList[0]->Click();
  EXPECT_EQ(purchases.calls, (std::vector<std::string>{"BuySpecialOffer pack_price", "BuySpecialOffer pack_chips"}));
  // Neither purchase closes the offer; its own close button does.
  EXPECT_EQ(OpenCount(), 1);
  offer->close->Click();
  EXPECT_EQ(OpenCount(), 0);
}

TEST_F(PopupManagerTest, RatingPopupFollowsTheRemoteSwitchAndOnlyThePrizeVersionClaims) {
  // False selects the version with a prize, true the plain text version tested further down.
  UserModelManager::SetCanShowFiveStar(false);
  EventBus::Instance().Post(ShowFiveStarPopup());
  auto* prize = dynamic_cast<StarPopup*>(Top());
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(prize->GetType(), PopupType::FIVE_STARS);
  EXPECT_TRUE(prize->prizeText->activeSelf());
  Frames();
  // Stars count from index 0, so index 2 is the third star. The line between declining and rating
  // runs between index 2 and index 3.
  prize->stars[2]->Click();  // three stars: declines
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_TRUE(Logged("FIVE_STARS reject."));

  EventBus::Instance().Post(ShowFiveStarPopup());
  Frames();
  dynamic_cast<StarPopup*>(Top())->stars[3]->Click();  // four stars: rates
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_TRUE(network.calls.empty());  // the claim waits a second, on the manager
  // Just past the one-second delay. The popup is already closed by then, so the claim cannot
  // depend on the popup still being there.
  MainLoop::Instance().RunFor(1.1);
  EXPECT_EQ(network.calls, std::vector<std::string>{"ClaimFiveStarPrize"});

  UserModelManager::SetCanShowFiveStar(true);
  EventBus::Instance().Post(ShowFiveStarPopup());
  auto* text = dynamic_cast<StarPopup*>(Top());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetType(), PopupType::FIVE_STARS_TEXT);
  EXPECT_FALSE(text->prizeText->activeSelf());
  Frames();
  text->stars[4]->Click();
  MainLoop::Instance().RunFor(2);
  // The one call is the claim made by the prize version above; five stars and two more seconds in
  // the text version added none.
  EXPECT_EQ(network.Count("ClaimFiveStarPrize"), 1);
}

TEST_F(PopupManagerTest, TheRatingPopupsStarsPulseWithoutEndUntilItCloses) {
  EventBus::Instance().Post(ShowFiveStarPopup());
  auto* view = dynamic_cast<StarPopup*>(Top());
  ASSERT_NE(view, nullptr);
  Frames();
  auto scale = [&](int star) { return view->stars[star]->transform().localScale().x; };
  MainLoop::Instance().RunFor(1.0);
  // One second takes a star from scale 1.0 to 1.3 and the next brings it back, so a full pulse
  // lasts two seconds.
  for (int star = 0; star < 5; ++star) EXPECT_NEAR(scale(star), 1.3f, 0.05f) << star;
  MainLoop::Instance().RunFor(1.0);
  EXPECT_NEAR(scale(0), 1.0f, 0.05f);
  // This makes 12.5 seconds in all: six full pulses and a quarter of the seventh, halfway through
  // the rise. The wide bounds leave room for easing.
  MainLoop::Instance().RunFor(10.5);  // still going: on its way up again
  EXPECT_GT(scale(4), 1.05f);
  EXPECT_LT(scale(4), 1.28f);
  view->closeButton->Click();
  EXPECT_EQ(OpenCount(), 0);
  // The loop runs on after the view has closed, so a pulse still holding on to its stars would act
  // on them here. The view pointer must not be read any more.
  MainLoop::Instance().RunFor(1.0);  // the pulse went with the view
}

TEST_F(PopupManagerTest, SocialNetworkOfferStartsTheSignIn) {
  Recorder<StartFacebookLoginEvent> signIn;
  EventBus::Instance().Post(ShowFacebookPopup());
  auto* view = dynamic_cast<FacebookPopup*>(Top());
  ASSERT_NE(view, nullptr);
  // The button does two things: it posts the sign-in request and closes the popup.
  view->facebookButton->Click();
  EXPECT_EQ(signIn.count, 1);
  EXPECT_EQ(OpenCount(), 0);
}

TEST_F(PopupManagerTest, InsufficientChipsDuringACampaignActivatesTheOfferInsteadOfAPopup) {
  campaign.active = true;
  EventBus::Instance().Post(InsufficientChipEvent());
  EXPECT_EQ(OpenCount(), 0);
  // The offer already in the scene is switched on instead of a new popup being made, which is why
  // the open count stays at zero.
  EXPECT_TRUE(sceneOffer->gameObject()->activeSelf());
  // This line is logged on the campaign route too, so it does not prove that a popup was shown.
  EXPECT_TRUE(Logged("Insufficient popup showing."));
}

TEST_F(PopupManagerTest, InsufficientChipsOpensTheStoreOrFallsBackToTheSpecialOffer) {
  Recorder<OpenBuyChipsScreen> store;
  EventBus::Instance().Post(InsufficientChipEvent());
  Confirm(Top());
  EXPECT_EQ(store.count, 1);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_TRUE(Logged("INSUFFICIENT accept."));

  // Cancelling asks the screen flow for a special offer: with no chips for the cheapest room, one follows.
  SignIn(0, 2);
  Rooms(100);
  // Cancelling goes from the popup manager to the UIManager and on to the purchases double, so
  // both links must be set before the popup is cancelled.
  UIManager* ui = Object("UI")->AddComponent<UIManager>();
  ui->pm = &purchases;
  pm->um = ui;
  EventBus::Instance().Post(InsufficientChipEvent());
  Cancel(Top());
  EXPECT_TRUE(Logged("INSUFFICIENT cancel."));
  EXPECT_EQ(OpenCount(), 0);
  // The offer comes after a short delay: none is open right after the cancel, and one is there
  // within 0.2 seconds.
  MainLoop::Instance().RunFor(0.2);
  ASSERT_EQ(OpenCount(), 1);
  EXPECT_EQ(Top()->GetType(), PopupType::SPECIAL_OFFER);
}

TEST_F(PopupManagerTest, FeedbackPopupForABarredPlayerShowsAndLogsNothing) {
  // The flag is checked before both the popup and the log line, so a barred player leaves no trace
  // of either.
  SignIn(100, 1, {{"feedback_ban", true}});
  pm->ShowFeedbackPopup();
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_FALSE(Logged("Feedback popup showing."));
}

TEST_F(PopupManagerTest, FeedbackSendsAReportOnlyForAValidForm) {
  SignIn(100, 1);
  PlayerPrefs::SetString("email", "oyuncu@ornek.com");
  pm->ShowFeedbackPopup();
  EXPECT_TRUE(Logged("Feedback popup showing."));
  auto* form = dynamic_cast<FeedbackPopup*>(Top());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->feedbackEmail->text, "oyuncu@ornek.com");
  form->sendButton->Click();  // empty message: ignored, the popup stays
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_TRUE(network.calls.empty());
  // The address was already filled from the preferences, so the message is all that was missing,
  // and the same button now sends and closes.
  form->feedbackMessage->SetText("Kartlar takıldı");
  form->sendButton->Click();
  EXPECT_EQ(network.calls, std::vector<std::string>{"SendFeedbackToServer 010"});
  EXPECT_TRUE(Logged("Mesaj : Kartlar takıldı"));
  EXPECT_EQ(OpenCount(), 0);
}

TEST_F(PopupManagerTest, ForceUpdateSitsOnItsOwnLayerAndClosesEveryPopupOnBothLayers) {
  EventBus::Instance().Post(ServerInfoEvent("alt"));
  EventBus::Instance().Post(ForceUpdateEvent());
  // The two kinds have different parents, so each layer holds one child although both popups are
  // in the same open list.
  EXPECT_EQ(force->childCount(), 1);
  EXPECT_EQ(context->childCount(), 1);
  Confirm(Top());
  Frames();
  // Confirming the update clears the info popup beneath it as well, unlike an ordinary confirm,
  // which leaves the others open.
  EXPECT_EQ(force->childCount(), 0);
  EXPECT_EQ(context->childCount(), 0);
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::NONE);
}

TEST_F(PopupManagerTest, TheStorePageFallsBackToTheStandInsPageWhereMarketLinksCannotOpen) {
  auto browser = std::make_unique<LocalBrowser>();  // opens web addresses only, as a desktop does
  // Taken before the move, because ownership then passes to PlatformServices; the pointer is for
  // reading the opened addresses and is not used after Reset.
  LocalBrowser* seen = browser.get();
  PlatformServices::SetBrowser(std::move(browser));
  EventBus::Instance().Post(ForceUpdateEvent());
  Confirm(Top());
  pm->OpenStoreForReview();
  const std::string page = BuildSettings::StoreBase() + "details?id=com.quendel.zarvento";
  // Two entries, one from confirming the forced update and one from the review call, so both
  // routes must end at the same page.
  EXPECT_EQ(seen->Opened(), (std::vector<std::string>{page, page}));
  // Puts the services back so that the browser installed here does not carry over into later
  // tests.
  PlatformServices::Reset();
}

TEST_F(PopupManagerTest, DailyBonusIsShownOnceBecauseTheRecordIsMarkedFirst) {
  SignIn(1000, 3, {}, {{"daily_bonus", 500}});
  EventBus::Instance().Post(UpdateUserModel());
  // The first popup is still open and nothing has been pressed, so the second event is turned away
  // by the record alone, not by an answer from the player.
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_FALSE(UserModelManager::CanClaimDailyBonus());
}

TEST_F(PopupManagerTest, LeaveQuitAndAdRequestButtonsReachTheirManagers) {
  pm->ShowLeaveGameArea();
  Confirm(Top());
  EXPECT_EQ(network.calls, std::vector<std::string>{"LeaveGame"});
  EXPECT_TRUE(Logged("LEAVE accept."));

  EventBus::Instance().Post(AdRequestEvent("İzle"));
  Cancel(Top());
  EXPECT_TRUE(Logged("AD_REQUEST cancel."));
  // Declining must not start a video; the second request then shows that confirming does, exactly
  // once.
  EXPECT_TRUE(ads.calls.empty());
  EventBus::Instance().Post(AdRequestEvent("İzle"));
  Confirm(Top());
  EXPECT_EQ(ads.calls, std::vector<std::string>{"ShowVideo"});

  EventBus::Instance().Post(QuitAppEvent());
  Confirm(Top());
  // Confirming sets the loop's quit flag, which the test can read, rather than ending the process.
  EXPECT_TRUE(MainLoop::Instance().QuitRequested());
  EXPECT_EQ(OpenCount(), 0);
}

// The back key asks to quit once: while the quit prompt is open (on top or under another popup)
// another back key opens no second one, and one "HAYIR" closes it.
TEST_F(PopupManagerTest, QuitPromptIsNeverStacked) {
  EventBus::Instance().Post(QuitAppEvent());
  EventBus::Instance().Post(QuitAppEvent());
  ASSERT_EQ(OpenCount(), 1);
  // The open list is now quit prompt, then info. The third quit event must notice the prompt
  // underneath, so the count stays at 2 instead of 3.
  EventBus::Instance().Post(ServerInfoEvent("bilgi"));
  EventBus::Instance().Post(QuitAppEvent());
  ASSERT_EQ(OpenCount(), 2);
  // Closes the info popup on top, which leaves the one quit prompt for the cancel below.
  Confirm(Top());
  Frames();
  ASSERT_EQ(OpenCount(), 1);
  Cancel(Top());
  Frames();
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::NONE);
  EXPECT_FALSE(MainLoop::Instance().QuitRequested());
  // Once it is closed the next back key asks again.
  EventBus::Instance().Post(QuitAppEvent());
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_EQ(Top()->GetType(), PopupType::QUIT);
}

TEST_F(PopupManagerTest, ButtonsWithoutTheirManagerOnlyClose) {
  // With these three links empty, each button handler has to check for its manager and still close
  // its popup.
  pm->nm = nullptr;
  pm->mm = nullptr;
  pm->am = nullptr;
  Recorder<LoadingEvent> loading;
  pm->ShowLeaveGameArea();
  Confirm(Top());
  EventBus::Instance().Post(PlayWithMeEvent("u8", "Deniz", "5000", "2", "", ""));
  // Accepting an invitation normally puts up the loading cover; without the message manager no
  // answer would come to take it down again.
  dynamic_cast<FriendPopup*>(Top())->friendPopupOkButton->Click();
  EventBus::Instance().Post(AdRequestEvent("İzle"));
  Confirm(Top());
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(loading.count, 0);  // no loading cover that nothing would ever hide
}

TEST_F(PopupManagerTest, KindsThatNeedTheirEventOrLieOutsideTheCatalogueCreateNothing) {
  // These kinds take their content from the event, so a null event must be refused before anything
  // is read from it or a view is made.
  for (PopupType type : {PopupType::SERVER_INFO, PopupType::BUY_CHIPS, PopupType::WANT_BE_FRIEND,
                         PopupType::SPECIAL_OFFER, PopupType::AD_REQUEST, PopupType::SERVER_UPDATE}) {
    pm->CreatePopup(type, nullptr);
  }
  pm->CreatePopup(PopupType::NONE);
  // Casting gives values outside the listed kinds, one beyond each end, which must be rejected
  // rather than used to look up a popup.
  pm->CreatePopup(static_cast<PopupType>(30));
  pm->CreatePopup(static_cast<PopupType>(-1));
  EXPECT_EQ(OpenCount(), 0);
  // The refused calls must not record their kind as the current one either.
  EXPECT_EQ(pm->CurrentPopupType(), PopupType::NONE);
}
