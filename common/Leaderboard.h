#pragma once
// Leaderboards: the "leaderboard_records" answer to "leaderboard_records_list".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

struct LeaderboardRecord {
  std::string leaderboardId;
  std::string ownerId;
  std::string username;
  std::int64_t score = 0;  // written as decimal text
  std::int64_t rank = 0;   // written as decimal text
  std::string metadata;    // JSON text: display_name, pp
  bool operator==(const LeaderboardRecord&) const = default;

  nlohmann::json Write() const;
  static LeaderboardRecord Read(const nlohmann::json& j);
};

struct LeaderboardRecordList {
  std::vector<LeaderboardRecord> records;
  bool operator==(const LeaderboardRecordList&) const = default;

  nlohmann::json Write() const;
  static LeaderboardRecordList Read(const nlohmann::json& j);
};

// The metadata text of a record.
struct LeaderboardMetadata {
  std::string displayName;
  std::string pp;  // picture address
  bool operator==(const LeaderboardMetadata&) const = default;
  nlohmann::json Write() const;
  // From a record's metadata text; text that is not a JSON object reads as empty.
  static LeaderboardMetadata Read(std::string_view text);
};

// "leaderboard_records_list": top25, top25weekly or top25daily.
struct LeaderboardRecordsListRequest {
  static constexpr const char* kLeaderboardId = "leaderboard_id";
  static constexpr const char* kLimit = "limit";
  static constexpr const char* kCursor = "cursor";
  std::string leaderboardId;
  int limit = 100;
  std::string cursor;
  nlohmann::json Write() const;
};

}  // namespace Wire
