/*
 * Feeds hand-made match-list answers to OpenTableList::Read and checks the resulting tables. A
 * label is itself JSON text inside the outer JSON, so ListOf builds that nesting and numbers the
 * ids m0, m1 and so on.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "net/OpenTableList.h"

namespace {

std::string ListOf(const std::vector<std::string>& labels) {
  nlohmann::json matches = nlohmann::json::array();
  for (size_t i = 0; i < labels.size(); ++i) matches.push_back({{"match_id", "m" + std::to_string(i)}, {"label", labels[i]}});
  return nlohmann::json{{"matches", matches}}.dump();
}

TEST(OpenTableList, LabelsFillTheTables) {
  auto tables = OpenTableList::Read(
      ListOf({R"({"bet": 1000, "chip": "5000", "name": "Veli\u0008", "pp": "http://p/v", "point": 51})"}));
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].Id, "m0");
  EXPECT_EQ(tables[0].Bet, 1000);
  EXPECT_EQ(tables[0].PlayerChip, 5000);
  EXPECT_EQ(tables[0].Name, "Veli");
  EXPECT_EQ(tables[0].PpUrl, "http://p/v");
  EXPECT_EQ(tables[0].Points, 51);
}

TEST(OpenTableList, OnlyTheFirstTenAreRead) {
  EXPECT_EQ(OpenTableList::Read(ListOf(std::vector<std::string>(12, "{}"))).size(), 10u);
}

TEST(OpenTableList, UnreadableAnswersAndLabelsNeverThrow) {
  for (const char* answer : {"", "[]", "{", R"({"matches": {}})", R"({"matches": "x"})", R"({})"})
    EXPECT_TRUE(OpenTableList::Read(answer).empty()) << answer;

  // A bad entry keeps its place: three entries give three tables, and the numeric id 5 becomes
  // "5".
  auto tables = OpenTableList::Read(R"({"matches": [7, {"match_id": 5, "label": "not json"}, {"label": {"bet": 1}}]})");
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].Id, "");
  EXPECT_EQ(tables[1].Id, "5");
  EXPECT_EQ(tables[1].Bet, 0);
  EXPECT_EQ(tables[2].Bet, 0) << "a label that is not a text is not read";
}

}  // namespace
