/*
 * Gives screen tests replacements for the network, social, shop, advert and screen interfaces,
 * none of which does real work. Most of them inherit CallLog and write a call as one text line,
 * which a test then compares or counts. Plain public fields supply the answers to queries, so a
 * test sets them before running the code under test. Recorder covers the other direction by
 * listening on the event bus for events the screens post.
 */
#pragma once
// Recording stand-ins for the managers the screens call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/bus/EventBus.h"

#include "core/models/CampaignItem.h"
#include "economy/IAdManager.h"
#include "economy/ICampaignManager.h"
#include "economy/IPurchaseManager.h"
#include "screens/IEndScreen.h"
#include "screens/IMatchmakingScreen.h"
#include "screens/IOpenTablesScreen.h"
#include "screens/IScreensNetwork.h"
#include "screens/ITurnTimer.h"
#include "social/IFriendManager.h"
#include "social/IInviteFriendManager.h"
#include "social/ILeaderboardManager.h"
#include "social/IMessageManager.h"

// Test helpers live in their own namespace: other test folders have fakes of the same names.
namespace screens_test {

// Counts the posts of one event type and keeps the last one.
template <class E>
struct Recorder {
  int count = 0;
  std::optional<E> last;
  // Listening starts at construction, so a recorder has to exist before the action whose events it
  // should count.
  Recorder() { EventBus::Instance().Subscribe(this, &Recorder::On); }
  void On(const E& e) {
    ++count;
    // Replaces the stored event by constructing a new one, which needs only a copy constructor and
    // so also works for events that cannot be assigned.
    last.emplace(e);
  }
};

// Every call as one line ("Reconnect", "AcceptPlayRequest u7 3 m1").
struct CallLog {
  std::vector<std::string> calls;
  void Add(std::string call) { calls.push_back(std::move(call)); }
  // Compares the whole line, arguments included: Count("JoinChat") does not find "JoinChat 7".
  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }
};

struct FakeNetwork : IScreensNetwork, CallLog {
  void QuitMatchmaking() override { Add("QuitMatchmaking"); }
  void Reconnect() override { Add("Reconnect"); }
  void LeaveGame() override { Add("LeaveGame"); }
  void CancelWaitingTable() override { Add("CancelWaitingTable"); }
  void SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail) override {
    // The three flags are written as digits without separators, so true, false, true gives
    // "SendFeedbackToServer 101".
    Add("SendFeedbackToServer " + std::to_string(isBuy) + std::to_string(showPopup) + std::to_string(isBuyFail));
  }
  void ClaimFiveStarPrize() override { Add("ClaimFiveStarPrize"); }
};

struct FakeMessageManager : IMessageManager, CallLog {
  bool friendOpponent = false;
  void JoinChat(const std::string& id) override { Add("JoinChat " + id); }
  void EndChat() override { Add("EndChat"); }
  void SendChatMessage(const std::string& text) override { Add("SendChatMessage " + text); }
  void SendDuelloRequest() override { Add("SendDuelloRequest"); }
  bool IsFriendCurrentOpponent() const override { return friendOpponent; }
  // Only the uid is logged; a test cannot see the other two arguments here.
  void SendPlayToFriend(const std::string& uid, const std::string&, int) override { Add("SendPlayToFriend " + uid); }
  void AcceptPlayRequest(const std::string& uid, const std::string& roomId, const std::string& matchId) override {
    Add("AcceptPlayRequest " + uid + " " + roomId + " " + matchId);
  }
  void RejectDuelloRequest() override { Add("RejectDuelloRequest"); }
};

struct FakeFriendManager : IFriendManager, CallLog {
  // The friends IsMyFriend answers from. AddFriend only logs and does not extend this list, so a
  // test has to fill it itself.
  std::vector<std::string> friends;
  void Show() override { Add("Show"); }
  void Hide() override { Add("Hide"); }
  bool IsMyFriend(const std::string& uid) const override {
    for (const auto& f : friends)
      if (f == uid) return true;
    return false;
  }
  void AddFriend(const std::vector<std::string>& ids) override {
    std::string line = "AddFriend";
    // The ids share one line in the order given, such as "AddFriend u1 u2". An empty list leaves
    // just "AddFriend".
    for (const auto& id : ids) line += " " + id;
    Add(line);
  }
  void AddLinkFriend(const std::vector<std::string>&) override { Add("AddLinkFriend"); }
  void AcceptFriendRequest(const std::string& uid, const std::string& nid) override {
    Add("AcceptFriendRequest " + uid + " " + nid);
  }
  void RejectFriendRequest(const std::string& uid, const std::string& nid) override {
    Add("RejectFriendRequest " + uid + " " + nid);
  }
};

struct FakePurchaseManager : IPurchaseManager, CallLog {
  bool initialized = true;
  // One offer is there from the start; a test can replace or empty the list to change what the
  // screen is given.
  std::vector<Models::CampaignItem> offer{Models::CampaignItem("pack_1", 1000, 1500, "9,99 TL", true)};
  bool IsInitialized() const override { return initialized; }
  std::vector<Models::CampaignItem> GetSpecialOfferPrice() const override { return offer; }
  void BuySpecialOffer(const std::string& productId) override { Add("BuySpecialOffer " + productId); }
};

struct FakeCampaignManager : ICampaignManager {
  bool active = false;
  // The end time is ignored, so IsActive changes only when a test sets the flag.
  void SetEndTimeOfSpecialOffer(const std::optional<std::string>&) override {}
  bool IsActive() const override { return active; }
};

struct FakeAdManager : IAdManager, CallLog {
  bool rewardedLoaded = false;
  // The interstitial's close, held until the test runs it.
  std::function<void(bool)> interstitialDone;
  void RemoveAds() override { Add("RemoveAds"); }
  bool IsRewardedVideoLoaded() const override { return rewardedLoaded; }
  void ShowInterstitial(bool won, std::function<void(bool)> done) override {
    Add(std::string("ShowInterstitial ") + (won ? "won" : "lost"));
    // Kept and not called, so the test chooses when the advert closes and with which result. A
    // second call replaces a callback that is still held.
    interstitialDone = std::move(done);
  }
  // The callback is dropped and never runs, so code that waits for it does not continue in a test.
  void ShowVideoForLastChance(long long, bool, std::function<void(bool)>) override { Add("ShowVideoForLastChance"); }
  void ShowVideoForViewer(std::function<void(bool)>) override { Add("ShowVideoForViewer"); }
  // This setter and the three after it discard their values without logging them.
  void SetAdCountLimit(int) override {}
  void SetReplaceVideoValue(bool) override {}
  void SetShowAdInfo(bool) override {}
  void SetAdPrize(int) override {}
  void ShowVideo() override { Add("ShowVideo"); }
};

struct FakeEndScreen : IEndScreen, CallLog {
  bool shown = false;
  // Changes only the flag and adds no line, whereas Hide does both. The Play methods log without
  // touching the flag.
  void SetShown(bool value) override { shown = value; }
  void PlayWin(const std::string& name, std::int64_t prize) override {
    Add("PlayWin " + name + " " + std::to_string(prize));
  }
  void PlayLose(const std::string& name, std::int64_t prize, bool isBot) override {
    // A loss of 500 against a bot reads "PlayLose Ali 500 bot". Draws have the same form, while
    // wins carry no bot or human suffix.
    Add("PlayLose " + name + " " + std::to_string(prize) + (isBot ? " bot" : " human"));
  }
  void PlayDraw(const std::string& name, std::int64_t prize, bool isBot) override {
    Add("PlayDraw " + name + " " + std::to_string(prize) + (isBot ? " bot" : " human"));
  }
  void Hide() override {
    shown = false;
    Add("Hide");
  }
  void ShowLastChance(bool isWon, std::int64_t chip) override {
    // For example, true and 500 give "ShowLastChance won 500".
    Add(std::string("ShowLastChance ") + (isWon ? "won " : "lost ") + std::to_string(chip));
  }
};

struct FakeTimer : ITurnTimer {
  // Starts at -1 so that a timer that was never set can be told from one set to 0.
  int value = -1;
  bool shown = false;
  void SetTime(int v) override { value = v; }
  void SetShown(bool s) override { shown = s; }
};

struct FakeOpenTables : IOpenTablesScreen, CallLog {
  bool active = false;
  void Show() override {
    // Show and Hide keep the flag in step, so IsActive answers as an opened or closed screen
    // would. FakeMatchmaking has no such calls, and its flag is set by the test alone.
    active = true;
    Add("Show");
  }
  void Hide() override {
    active = false;
    Add("Hide");
  }
  bool IsActive() const override { return active; }
};

struct FakeMatchmaking : IMatchmakingScreen {
  bool active = false;
  bool IsActive() const override { return active; }
};

struct FakeInviteFriends : IInviteFriendManager, CallLog {
  void Show() override { Add("Show"); }
  // The two kinds of hiding give different lines, so Count("Hide") leaves out the cancelled ones.
  void Hide(bool isCancel) override { Add(isCancel ? "Hide cancel" : "Hide"); }
  void SendPlayTogether(const std::string& uid) override { Add("SendPlayTogether " + uid); }
};

struct FakeLeaderboard : ILeaderboardManager, CallLog {
  void Show() override { Add("Show"); }
  void Hide() override { Add("Hide"); }
};

}  // namespace screens_test
