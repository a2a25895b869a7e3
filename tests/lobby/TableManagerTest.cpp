/*
 * Checks the static room catalogue: how it is built from the login data, which room suits a number
 * of chips, and when a player is too rich for a room. Rooms arrive as "name-minimum-maximum"
 * strings, and a room's id is its place in that list. The catalogue, the multiplier and the
 * current room and score are shared by the whole process, so each test resets them before and
 * after and then loads three known rooms.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/TableManager.h"

namespace {

nlohmann::json LoginWithTables(nlohmann::json tables) { return {{"user_data", {{"tables", std::move(tables)}}}}; }

class TableManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TableManager::Reset();
    TableManager::InitializeTables(LoginWithTables({"Çaylak-100-1000", "Usta-1000-5000", "Kral-10000-50000"}));
  }
  void TearDown() override {
    TableManager::Reset();
    // The record is process-wide too; chips left behind would change GetSuitable() in a later
    // test.
    UserModelManager::Reset();
  }
};

TEST_F(TableManagerTest, RoomStringGivesNameStakeAndPrize) {
  TableManager::InitializeTables(LoginWithTables({"A-100-200"}));
  ASSERT_EQ(TableManager::Tables().size(), 1u);
  const auto& room = TableManager::Tables()[0];
  EXPECT_EQ(room.Id(), 0);
  EXPECT_EQ(room.TableName(), "A");
  EXPECT_EQ(room.MinEntrance(), 100);
  EXPECT_EQ(room.MaxEntrance(), 200);
  EXPECT_EQ(room.Bet(), 100);
  // The prize is twice the stake, and the stake is the room's minimum.
  EXPECT_EQ(room.Prize(), 200);
  // The highest minimum among the rooms, not the highest maximum.
  EXPECT_EQ(TableManager::MaxTableEntrance(), 100);
}

TEST_F(TableManagerTest, SuitableRoomAndTooGoodFollowTheRuleTable) {
  struct Case {
    std::int64_t chips;
    int suitable;  // -1: none
  };
  // The minimum is exclusive: 100 chips do not suit room 0, and 10000 still mean room 1 while
  // 10001 reach room 2. A room's upper limit is its minimum times the multiplier of 20, not its
  // own maximum.
  const Case cases[] = {{50, -1}, {100, -1}, {150, 0}, {2500, 1}, {10000, 1}, {10001, 2}, {5000000, 2}};
  for (const Case& c : cases) {
    auto room = TableManager::GetSuitable(c.chips);
    EXPECT_EQ(room ? room->Id() : -1, c.suitable) << c.chips;
  }
  EXPECT_TRUE(TableManager::CanNotJoinTable(0, "2500"));
  EXPECT_FALSE(TableManager::CanNotJoinTable(1, "2500"));
  // Exactly 100 * 20 = 2000 is still allowed; the 2500 above is over that limit.
  EXPECT_FALSE(TableManager::CanNotJoinTable(0, "2000"));
  // Nobody is too rich for the dearest room.
  EXPECT_FALSE(TableManager::CanNotJoinTable(2, "999999999"));
  EXPECT_TRUE(TableManager::CanNotJoinTable(1, "999999999"));
  // An id outside the catalogue bars nobody.
  EXPECT_FALSE(TableManager::CanNotJoinTable(7, "999999999"));
}

TEST_F(TableManagerTest, PlayersOwnSuitableRoomFallsBackToTheFirst) {
  struct Case {
    std::int64_t chips;
    int suitable;
  };
  // The overload without an argument reads the player's own chips. For 50 it gives the first room,
  // where GetSuitable(50) gives none.
  const Case cases[] = {{50, 0}, {150, 0}, {2500, 1}, {10001, 2}};
  for (const Case& c : cases) {
    UserModelManager::SetUserModel(UserModel::FromLoginData({{"user_data", {{"chip", c.chips}}}}));
    ASSERT_TRUE(TableManager::GetSuitable()) << c.chips;
    EXPECT_EQ(TableManager::GetSuitable()->Id(), c.suitable) << c.chips;
  }
  UserModelManager::Reset();
  EXPECT_EQ(TableManager::GetSuitable()->Id(), 0) << "no record: 0 chips";
  TableManager::InitializeTables(nlohmann::json::object());
  // With no rooms there is no first one to fall back to, so the result is empty.
  EXPECT_FALSE(TableManager::GetSuitable());
}

TEST_F(TableManagerTest, MultComesFromTheRemoteSetting) {
  TableManager::SetMult(2);
  // The limit for room 0 is now 100 * 2 = 200, so 201 is one chip too many.
  EXPECT_TRUE(TableManager::CanNotJoinTable(0, "201"));
  EXPECT_EQ(TableManager::GetSuitable(1500)->Id(), 1);
  // A small multiplier opens gaps between rooms: 500 is above the 200 of room 0 and below the 1000
  // that room 1 requires.
  EXPECT_FALSE(TableManager::GetSuitable(500));
}

TEST_F(TableManagerTest, CurrentRoomAndPoint) {
  EXPECT_EQ(TableManager::CurrentRoomId(), -1);
  EXPECT_EQ(TableManager::CurrentPoint(), 51);
  TableManager::SetCurrentRoom(1);
  TableManager::SetCurrentPoint(21);
  ASSERT_TRUE(TableManager::CurrentRoom());
  EXPECT_EQ(TableManager::CurrentRoom()->TableName(), "Usta");
  EXPECT_EQ(TableManager::CurrentPoint(), 21);
  TableManager::SetCurrentRoom(9);
  // The id is stored unchecked; only the lookup finds that no such room exists, so callers must
  // test CurrentRoom() before using it.
  EXPECT_EQ(TableManager::CurrentRoomId(), 9);
  EXPECT_FALSE(TableManager::CurrentRoom());
}

TEST_F(TableManagerTest, EveryLoginRebuildsTheCatalogue) {
  TableManager::InitializeTables(LoginWithTables({"X-5-6"}));
  EXPECT_EQ(TableManager::Tables().size(), 1u);
  // Login data without a table list empties the catalogue and does not keep the previous rooms.
  TableManager::InitializeTables(nlohmann::json::object());
  EXPECT_TRUE(TableManager::Tables().empty());
  EXPECT_EQ(TableManager::MaxTableEntrance(), 0);
  EXPECT_FALSE(TableManager::GetSuitable(1000));
}

TEST_F(TableManagerTest, MalformedRoomsKeepTheirPlace) {
  // Bad entries are kept with empty or zero fields, because dropping one would shift the ids of
  // all rooms after it. A missing maximum reads as 0, a non-string entry has no name, and a bad
  // minimum does not spoil the maximum that follows. The control character is stripped from the
  // name.
  TableManager::InitializeTables(LoginWithTables(
      {"A-100", 7, "B-x-300", "C\u0001-9223372036854775807-1", "D-200-400"}));
  const auto& rooms = TableManager::Tables();
  ASSERT_EQ(rooms.size(), 5u);
  EXPECT_EQ(rooms[0].MinEntrance(), 100);
  EXPECT_EQ(rooms[0].MaxEntrance(), 0);
  EXPECT_EQ(rooms[1].TableName(), "");
  EXPECT_EQ(rooms[2].MinEntrance(), 0);
  EXPECT_EQ(rooms[2].MaxEntrance(), 300);
  EXPECT_EQ(rooms[3].TableName(), "C");
  EXPECT_EQ(rooms[3].Prize(), INT64_MAX);  // saturated, not wrapped
  EXPECT_EQ(rooms[4].Id(), 4);
  // The limit of twenty times this minimum overflows as well. A wrapped 64-bit product would be
  // -20, which every player exceeds.
  EXPECT_FALSE(TableManager::CanNotJoinTable(3, "9223372036854775807"));

  nlohmann::json many = nlohmann::json::array();
  for (int i = 0; i < 1000; ++i) many.push_back("R-1-2");
  TableManager::InitializeTables(LoginWithTables(many));
  // A list that is too long is cut at the limit and not refused as a whole.
  EXPECT_EQ(TableManager::Tables().size(), TableManager::kMaxTables);
}

}  // namespace
