/*
 * Covers the player record: how it is filled from the server's login data, how it copes with
 * missing or malformed values, and how later messages update it. Most tests parse a JSON text,
 * build a record from it and read the fields back. Email and full name are the exception, since
 * they live in the preferences and are shared by all records. The last tests go through the user
 * model manager, because the record-changed event writes to the current record while it is being
 * constructed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoreFixture.h"
#include "core/UserModel.h"
#include "core/events/UserModelChangedEvent.h"

using nlohmann::json;

namespace {

// One complete login answer. The fields are spread over several levels: some sit directly in
// user_data, some in the first element of its data array, some in that element's value object, and
// the buyer flag in user_value. Tests that need a variation change their own copy.
json LoginData() {
  return json::parse(R"({
    "user_data": {
      "chip": 5000000000, "daily_bonus": 1500, "user_name": "Ayşe", "match_id": "m-7",
      "facebook_id": "fb42", "campaign_stage": 3, "prizes": "1-2-3", "is_force": false,
      "data": [{"user_id": "u-100", "create_time": "1700000000",
                "value": {"wins": 12, "lost": 8, "remove_ad": true, "last_buy_time": 1699990000,
                          "chatBan": true, "level": 4, "next_daily": 3000000000, "gamesPlayed": 20,
                          "facebook_prize": true, "feedback_ban": true}}]
    },
    "user_value": {"is_buyer": true}
  })");
}

class UserModelTest : public CoreFixture {};

TEST_F(UserModelTest, LoginDataFillsEveryField) {
  // The picture address checked below is built on the server address, so it is fixed before the
  // record is made.
  BuildSettings::SetServerAddress("http://127.0.0.1:9000");
  UserModel m = UserModel::FromLoginData(LoginData());
  // 64-bit: a 32-bit read would have corrupted both.
  EXPECT_EQ(m.Chip(), 5000000000);
  EXPECT_EQ(m.NextDailyBonusTime(), 3000000000);
  EXPECT_EQ(m.CreateTime(), 1700000000);
  EXPECT_EQ(m.DailyBonusChip(), 1500);
  EXPECT_FALSE(m.IsClaimedDailyBonus());
  EXPECT_EQ(m.GetUserId(), "u-100");
  EXPECT_EQ(m.UserName(), "Ayşe");
  EXPECT_EQ(m.WinCount(), 12);
  EXPECT_EQ(m.LostCount(), 8);
  EXPECT_TRUE(m.IsRemoveAd());
  EXPECT_EQ(m.LastBuyTime(), 1699990000);
  EXPECT_EQ(m.CurrentMatchId(), "m-7");
  EXPECT_TRUE(m.HasChatBan());
  EXPECT_EQ(m.Level(), 4);
  EXPECT_EQ(m.GamesPlayed(), 20);
  EXPECT_TRUE(m.IsGetFBPrizeBefore());
  EXPECT_EQ(m.FacebookId(), "fb42");
  EXPECT_TRUE(m.IsLinkedFB());
  EXPECT_EQ(m.ProfileUrl(), "http://127.0.0.1:9000/pictures/fb42/picture?type=large");
  EXPECT_TRUE(m.IsBuyer());
  EXPECT_EQ(m.CampaignStage(), 3);
  EXPECT_TRUE(m.IsFeedbackBan());
  // The prizes arrive as one text with dashes between the numbers.
  EXPECT_EQ(m.GetCarkifelekPrizeMults(), (std::vector<int>{1, 2, 3}));
}

TEST_F(UserModelTest, ADailyBonusOfZeroCountsAsTaken) {
  json data = LoginData();
  data["user_data"]["daily_bonus"] = 0;
  // There is no separate flag for this in the login data, so an amount of zero is what marks the
  // bonus as already claimed.
  EXPECT_TRUE(UserModel::FromLoginData(data).IsClaimedDailyBonus());
  UserModel m;
  m.SetDailyBonusChip(200);
  EXPECT_FALSE(m.IsClaimedDailyBonus());
  m.ClaimDailyBonus();
  EXPECT_TRUE(m.IsClaimedDailyBonus());
}

TEST_F(UserModelTest, MissingKeysReadAsZeroFalseOrEmpty) {
  // Each text stops one level deeper than the one before: no user_data, no data array, an empty
  // array, and an element without any keys. The parser must get past each of these without reading
  // an element that is not there.
  for (const char* text :
       {"{}", R"({"user_data": {}})", R"({"user_data": {"data": []}})", R"({"user_data": {"data": [{}]}})"}) {
    UserModel m = UserModel::FromLoginData(json::parse(text));
    EXPECT_EQ(m.Chip(), 0) << text;
    EXPECT_EQ(m.GetUserId(), "") << text;
    EXPECT_EQ(m.WinCount(), 0) << text;
    EXPECT_FALSE(m.HasChatBan()) << text;
    EXPECT_FALSE(m.IsLinkedFB()) << text;
    EXPECT_EQ(m.ProfileUrl(), "") << text;  // no social id: no picture address
    EXPECT_TRUE(m.GetCarkifelekPrizeMults().empty()) << text;
    EXPECT_TRUE(m.IsClaimedDailyBonus()) << text;  // no bonus waiting
  }
}

TEST_F(UserModelTest, HostileLoginDataNeverThrows) {
  // These are all valid JSON with the wrong shape, type or range, so parsing succeeds and the
  // record has to deal with the values. Text that merely starts with digits, such as "500 chips"
  // or "12ab", is not read in part but gives 0. The number 18446744073709551615 is beyond signed
  // 64 bits and also gives 0 instead of wrapping to a negative balance.
  const char* documents[] = {
      "null",
      "[]",
      "42",
      R"("text")",
      R"({"user_data": []})",
      R"({"user_data": {"chip": "500 chips", "daily_bonus": true, "user_name": 7, "data": "x"}})",
      R"({"user_data": {"chip": 1e300, "data": [null]}})",
      R"({"user_data": {"chip": -1e300, "data": [{"value": []}]}})",
      R"({"user_data": {"chip": 18446744073709551615, "campaign_stage": 99999999999}})",
      R"({"user_data": {"data": [{"user_id": {}, "create_time": "12ab", "value": {"wins": "three", "chatBan": 1}}]}})",
      R"({"user_data": {"prizes": "--x-7-99999999999-"}, "user_value": "yes"})",
      R"({"user_data": {"facebook_id": null, "match_id": [1]}})",
  };
  for (const char* text : documents) {
    json data = json::parse(text);
    // The record is declared outside the checked statement so that it can still be read after the
    // assignment.
    UserModel m;
    EXPECT_NO_THROW(m = UserModel::FromLoginData(data)) << text;
    EXPECT_EQ(m.Chip(), 0) << text;  // none of these holds a readable chip count
    EXPECT_EQ(m.WinCount(), 0) << text;
    EXPECT_EQ(m.CreateTime(), 0) << text;
    EXPECT_EQ(m.CampaignStage(), 0) << text;  // out of 32-bit range reads as 0
    EXPECT_FALSE(m.HasChatBan()) << text;
  }
  UserModel prizes = UserModel::FromLoginData(json::parse(R"({"user_data": {"prizes": "--x-7-99999999999-"}})"));
  // Splitting at each dash gives six parts: two empty ones, "x", "7", a number too large for 32
  // bits, and an empty one at the end. Unreadable parts become 0 and are not dropped, so 7 stays
  // at index 3.
  EXPECT_EQ(prizes.GetCarkifelekPrizeMults(), (std::vector<int>{0, 0, 0, 7, 0, 0}));  // positions kept
}

TEST_F(UserModelTest, NumbersSentAsTextAreReadByTheOneServerRule) {
  // The login data is read by the same tolerant rule as every other server message.
  UserModel m = UserModel::FromLoginData(json::parse(
      R"({"user_data": {"chip": "5000", "data": [{"create_time": "1700000000", "value": {"wins": "3", "remove_ad": "true"}}]}})"));
  // Quoted numbers are accepted when the whole text is a number, and the quoted "true" below is
  // accepted as a boolean.
  EXPECT_EQ(m.Chip(), 5000);
  EXPECT_EQ(m.CreateTime(), 1700000000);
  EXPECT_EQ(m.WinCount(), 3);
  EXPECT_TRUE(m.IsRemoveAd());
}

TEST_F(UserModelTest, IntegralFloatsAndNumericCreateTimeAreRead) {
  UserModel m = UserModel::FromLoginData(
      json::parse(R"({"user_data": {"chip": 2500.0, "data": [{"create_time": 1700000000, "value": {"wins": 3.0}}]}})"));
  // A float without a fractional part, such as 2500.0, is read as the integer it stands for.
  EXPECT_EQ(m.Chip(), 2500);
  EXPECT_EQ(m.CreateTime(), 1700000000);
  EXPECT_EQ(m.WinCount(), 3);
}

TEST_F(UserModelTest, EmailAndFullNameLiveInThePreferences) {
  UserModel m;
  EXPECT_EQ(m.Email(), "");
  m.SetEmail("a@b.c");
  m.SetFullName("Ayşe Yılmaz");
  EXPECT_EQ(PlayerPrefs::GetString("email"), "a@b.c");
  EXPECT_EQ(UserModel().FullName(), "Ayşe Yılmaz");  // another record reads the same preference
}

TEST_F(UserModelTest, SettingTheSocialIdRebuildsThePictureAddress) {
  UserModel m;
  m.SetFacebookId("777");
  EXPECT_EQ(m.ProfileUrl(), BuildSettings::SocialPictureBase() + "777/picture?type=large");
  // Clearing the id must clear the address too, or it would still point to the picture of the
  // unlinked account.
  m.SetFacebookId("");
  EXPECT_EQ(m.ProfileUrl(), "");
  EXPECT_FALSE(m.IsLinkedFB());
}

TEST_F(UserModelTest, RecordChangedMessageWritesTheCurrentRecord) {
  UserModelManager::SetUserModel(UserModel::FromLoginData(LoginData()));
  // Constructing the event is what updates the record, so the record has to be installed before
  // this line and no bus is involved.
  UserModelChangedEvent e(json::parse(R"({"chip":500,"wins":3,"lost":2,"total":5})"));
  EXPECT_EQ(e.CurrentChip(), 500);
  EXPECT_EQ(e.Wins(), 3);
  EXPECT_EQ(e.Lost(), 2);
  EXPECT_EQ(e.TotalGame(), 5);
  UserModel* record = UserModelManager::GetUserModel();
  EXPECT_EQ(record->Chip(), 500);
  EXPECT_EQ(record->WinCount(), 3);
  EXPECT_EQ(record->LostCount(), 2);
  EXPECT_EQ(record->GamesPlayed(), 5);

  UserModelChangedEvent big(json::parse(R"({"chip":3000000000})"));
  // The pointer taken before this second message already shows the new balance, so the record is
  // changed in place and not replaced.
  EXPECT_EQ(record->Chip(), 3000000000);
  EXPECT_EQ(record->WinCount(), 0);  // missing keys are written as 0
}

TEST_F(UserModelTest, RecordChangedMessageWithoutARecordOnlyBuildsTheEvent) {
  // An unreadable field affects only itself: chip falls back to 0, while wins is still read as 3.
  UserModelChangedEvent e(json::parse(R"({"chip":"lots","wins":3})"));
  EXPECT_EQ(e.CurrentChip(), 0);
  EXPECT_EQ(e.Wins(), 3);
  // The message must not create a record when nobody is logged in.
  EXPECT_EQ(UserModelManager::GetUserModel(), nullptr);
}

}  // namespace
