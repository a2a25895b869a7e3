/*
 * Records what the economy code asks of the server, the ads and the store in public vectors and
 * counters, and answers from public fields the test sets beforehand. The ad callbacks run inside
 * the call itself, while the callback of a spin is kept until the test calls it, so the test
 * decides how long the server takes and what it answers.
 */
#pragma once
// Fakes of the economy's links: the server calls, the ad manager and the store.
#include <functional>
#include <string>
#include <vector>

#include "economy/IAdManager.h"
#include "economy/IEconomyNetwork.h"
#include "economy/IPurchaseManager.h"

namespace economy_test {

struct FakeEconomyNetwork : IEconomyNetwork {
  void JustAddChip(const std::string& chip) override { credits.push_back(chip); }
  void Spin(const std::string& fee, std::function<void(int)> result) override {
    spins.push_back(fee);
    // Holds only the latest callback: a second Spin replaces one still waiting. Before the first
    // Spin it is empty, and calling it then throws std::bad_function_call.
    pending = std::move(result);
  }
  void GetNextDailyBonus() override { ++nextBonusCalls; }
  std::vector<std::string> credits;
  std::vector<std::string> spins;
  std::function<void(int)> pending;
  int nextBonusCalls = 0;
};

struct FakeAds : IAdManager {
  void RemoveAds() override {}
  bool IsRewardedVideoLoaded() const override { return loaded; }
  void ShowInterstitial(bool, std::function<void(bool)> done) override { done(false); }
  void ShowVideoForLastChance(long long, bool, std::function<void(bool)> done) override { done(false); }
  void ShowVideoForViewer(std::function<void(bool)> done) override { done(false); }
  void ShowVideoForDailyBonus(std::function<void(bool)> done) override {
    ++videos;
    // Has run by the time the click returns, so watched must be set before it.
    done(watched);
  }
  void SetAdCountLimit(int) override {}
  void SetReplaceVideoValue(bool) override {}
  void SetShowAdInfo(bool) override {}
  void SetAdPrize(int) override {}
  bool loaded = true;
  bool watched = true;
  int videos = 0;
};

struct FakeStore : IPurchaseManager {
  bool IsInitialized() const override { return initialized; }
  std::vector<Models::CampaignItem> GetSpecialOfferPrice() const override { return rows; }
  void BuySpecialOffer(const std::string& productId) override { bought.push_back(productId); }
  void SetSpecialPackStage(int stage) override { stages.push_back(stage); }
  bool initialized = true;
  std::vector<Models::CampaignItem> rows{Models::CampaignItem("special_pack_2", 50000, 100000, "₺29,99", true)};
  std::vector<std::string> bought;
  std::vector<int> stages;
};

}  // namespace economy_test
