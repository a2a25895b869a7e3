/*
 * Tests the process-wide access point to the logged-in player's record, which is absent until a
 * login sets it. Login builds a small server answer and installs it the way the game would. The
 * tests then check reads and writes with and without a record, replacement by a second login, and
 * the values kept outside the record, such as the player status and the ad switch.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "CoreFixture.h"

namespace {

class UserModelManagerTest : public CoreFixture {
 protected:
  void Login(const std::string& userId, std::int64_t chip = 100) {
    // The nested braces make "data" an array with a single object inside, which is where the
    // parser looks for the user id.
    UserModelManager::SetUserModel(UserModel::FromLoginData(
        {{"user_data", {{"chip", chip}, {"daily_bonus", 50}, {"data", {{{"user_id", userId}}}}}}}));
  }
};

TEST_F(UserModelManagerTest, BeforeTheFirstLoginEverythingReadsEmpty) {
  EXPECT_EQ(UserModelManager::GetUserModel(), nullptr);
  EXPECT_EQ(UserModelManager::UserChips(), "0");
  EXPECT_FALSE(UserModelManager::CanClaimDailyBonus());
  EXPECT_EQ(UserModelManager::PpUrl(), "");
  EXPECT_EQ(UserModelManager::UserName(), "");
  EXPECT_EQ(UserModelManager::DailyBonusChip(), 0);
  EXPECT_FALSE(UserModelManager::IsRemoveAd());
  EXPECT_FALSE(UserModelManager::IsGetFBPrizeBefore());
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Offline);
  // Writes without a record change nothing and do not crash.
  UserModelManager::SetChips(5);
  // Like the other writes here, this needs no check by the caller, because without a record it
  // does nothing.
  UserModelManager::ClaimDailyBonus();
  UserModelManager::SetMatchBet(10);
  EXPECT_EQ(UserModelManager::UserChips(), "0");
}

TEST_F(UserModelManagerTest, UserChipsIsTheBalanceAsDecimalText) {
  // Nine billion does not fit in 32 bits, so a narrower type anywhere on the way would change the
  // text.
  Login("u1", 9000000000);
  EXPECT_EQ(UserModelManager::UserChips(), "9000000000");
  EXPECT_TRUE(UserModelManager::CanClaimDailyBonus());
  UserModelManager::ClaimDailyBonus();
  EXPECT_FALSE(UserModelManager::CanClaimDailyBonus());
}

TEST_F(UserModelManagerTest, IsBotKnowsTheBotByThePlayersIdPlusOneCharacter) {
  Login("abc123");
  struct Case {
    const char* id;
    bool bot;
  };
  // The id must start with the player's own and be exactly one character longer. For "abc123", the
  // id "abc1239" is a bot, while the player's own id and "abc123xy" with two extra characters are
  // not.
  const Case cases[] = {
      {"abc123x", true},   {"abc1239", true}, {"abc123", false}, {"abc12", false},
      {"abc123xy", false}, {"zzz", false},    {"", true},  // no id at all counts as a bot
  };
  for (const Case& c : cases) EXPECT_EQ(UserModelManager::IsBot(c.id), c.bot) << c.id;
}

TEST_F(UserModelManagerTest, IsBotWithoutARecordOnlyAnswersForNoId) {
  EXPECT_TRUE(UserModelManager::IsBot(""));
  // A missing record must not be treated as a player with an empty id, because "x" would then be
  // that id plus one character and count as a bot.
  EXPECT_FALSE(UserModelManager::IsBot("x"));
}

TEST_F(UserModelManagerTest, SetCurrentStatusStoresAndLogsTheStatusName) {
  DeviceLocale::SetLongTimeFormat("%H:%M:%S");
  // Two changes in a row show that the last status is the one stored, while each of them leaves
  // its own log line.
  UserModelManager::SetCurrentStatus(PlayerStatus::InGame);
  UserModelManager::SetCurrentStatus(PlayerStatus::Online);
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
  std::ifstream in(Orvella::PersistentLog::Logger::LogFilePath());
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("[ Zarvento : SetCurrentStatus : InGame ]"), std::string::npos);
  EXPECT_NE(text.str().find("[ Zarvento : SetCurrentStatus : Online ]"), std::string::npos);
}

TEST_F(UserModelManagerTest, SocialSignInWritesTheRecordAndThePreferences) {
  Login("u1");
  EXPECT_FALSE(UserModelManager::IsLoggedFacebookBefore());
  UserModelManager::UpdateUserModelForFacebook("Ayşe", "token", "fb9", "a@b.c", "Ayşe Yılmaz");
  EXPECT_TRUE(UserModelManager::IsLoggedFacebookBefore());
  EXPECT_EQ(UserModelManager::UserName(), "Ayşe");
  EXPECT_EQ(UserModelManager::GetUserModel()->FacebookToken(), "token");
  // The picture address is derived from the social id passed in and is not an argument of its own.
  EXPECT_EQ(UserModelManager::PpUrl(), BuildSettings::SocialPictureBase() + "fb9/picture?type=large");
  EXPECT_EQ(UserModelManager::GetEmail(), "a@b.c");
  EXPECT_EQ(UserModelManager::GetFullName(), "Ayşe Yılmaz");
}

TEST_F(UserModelManagerTest, ANewLoginReplacesTheWholeRecord) {
  Login("u1", 100);
  UserModelManager::SetMatchBet(500);
  Login("u2", 7);
  EXPECT_EQ(UserModelManager::UserId(), "u2");
  // The bet was set on the first record, so reading 0 shows that nothing from it is carried into
  // the next one.
  EXPECT_EQ(UserModelManager::GetMatchBet(), 0);
}

TEST_F(UserModelManagerTest, AdsCountAsRemovedForTheWhatSwitchEvenWithoutARecord) {
  EXPECT_FALSE(UserModelManager::IsRemoveAdForApple());
  UserModelManager::SetIsWhat(true);
  EXPECT_TRUE(UserModelManager::IsRemoveAdForApple());
  // The switch affects only the combined answer above; the plain one still reports what the record
  // says, and here there is none.
  EXPECT_FALSE(UserModelManager::IsRemoveAd());
}

}  // namespace
