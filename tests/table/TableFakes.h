/*
 * Lets tests see what the table asks of its network, screens, chat, invitations, profiles and ads
 * without any of them running. Calls are kept in public counters and vectors in the order they
 * arrive, and queries answer from fixed values or from fields that a test can set. Some methods do
 * nothing, so a call to them leaves no trace.
 */
#pragma once
// Recorders standing in for the managers the card table calls.
#include <string>
#include <vector>

#include "economy/IAdManager.h"
#include "social/IInviteFriendManager.h"
#include "social/IMessageManager.h"
#include "social/IProfileManager.h"
#include "table/ITableNetwork.h"
#include "table/ITablePopups.h"
#include "table/ITableScreenFlow.h"

namespace tabletest {

struct FakeNetwork : ITableNetwork {
  std::vector<int> thrown;
  int leaves = 0;
  // Room id first, then the point target, one pair for each FindMatch.
  std::vector<std::pair<int, int>> searches;
  std::vector<std::string> profileRequests;
  std::vector<std::string> chipsAdded;
  void ThrowCard(int cardNo) override { thrown.push_back(cardNo); }
  void LeaveGame() override { ++leaves; }
  void FindMatch(int roomId, int point) override { searches.emplace_back(roomId, point); }
  void ProfileInfoRequest(const std::string& uid) override { profileRequests.push_back(uid); }
  void AddChip(const std::string& amount) override { chipsAdded.push_back(amount); }
  std::vector<std::string> lastChanceChips;
  void AddLastChanceChip(const std::string& amount) override { lastChanceChips.push_back(amount); }
};

// Implements two interfaces in one object because the fixture passes the same instance as both the
// screen flow and the popups of the controller.
struct FakeScreens : ITableScreenFlow, ITablePopups {
  // Set to false to act as if the player had left the table screen; the rematch wait reads it this
  // way.
  bool gameAreaShown = true;
  int leaveAsked = 0;
  bool IsActiveGameArea() const override { return gameAreaShown; }
  void ShowLeaveGameArea() override { ++leaveAsked; }
};

struct FakeMessages : IMessageManager {
  std::vector<std::string> chatJoined;
  std::vector<std::string> chatLines;
  int duelloRequests = 0;
  bool opponentIsFriend = false;
  void JoinChat(const std::string& opponentId) override { chatJoined.push_back(opponentId); }
  // Leaves no record, so a test cannot tell from this fake whether the chat was ended.
  void EndChat() override {}
  void SendChatMessage(const std::string& text) override { chatLines.push_back(text); }
  void SendDuelloRequest() override { ++duelloRequests; }
  bool IsFriendCurrentOpponent() const override { return opponentIsFriend; }
  void SendPlayToFriend(const std::string&, const std::string&, int) override {}
};

struct FakeInvite : IInviteFriendManager {
  int shows = 0;
  std::vector<bool> hides;  // isCancel of each Hide
  std::vector<std::string> invited;
  void Show() override { ++shows; }
  void Hide(bool isCancel) override { hides.push_back(isCancel); }
  void SendPlayTogether(const std::string& uid) override { invited.push_back(uid); }
};

struct FakeProfiles : IProfileManager {
  std::vector<BotProfile> bots;
  void ShowBot(const BotProfile& bot) override { bots.push_back(bot); }
};

struct FakeAds : IAdManager {
  struct Request {
    long long chip;
    bool isWinner;
    // Kept instead of called, so the test decides when the video ends and with which result.
    std::function<void(bool)> done;
  };
  std::vector<Request> lastChanceVideos;
  void RemoveAds() override {}
  bool IsRewardedVideoLoaded() const override { return true; }
  // Reports false before returning, so code that waits for an interstitial goes on within the same
  // call.
  void ShowInterstitial(bool, std::function<void(bool)> done) override { done(false); }
  void ShowVideoForLastChance(long long chip, bool isWinner, std::function<void(bool)> done) override {
    lastChanceVideos.push_back({chip, isWinner, std::move(done)});
  }
  // Drops the callback without calling it, so whatever waits for this video does not go on.
  void ShowVideoForViewer(std::function<void(bool)>) override {}
  void SetAdCountLimit(int) override {}
  void SetReplaceVideoValue(bool) override {}
  void SetShowAdInfo(bool) override {}
  void SetAdPrize(int) override {}
};

}  // namespace tabletest
