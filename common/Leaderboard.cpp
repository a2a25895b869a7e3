/*
 * Converts leaderboard records and their list to and from JSON, and writes the request for them. A
 * record keeps its metadata as text, which LeaderboardMetadata::Read parses in a separate step.
 */
#include "Leaderboard.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kLeaderboardId = "leaderboard_id";
constexpr const char* kOwnerId = "owner_id";
constexpr const char* kUsername = "username";
constexpr const char* kScore = "score";
constexpr const char* kRank = "rank";
constexpr const char* kMetadata = "metadata";
constexpr const char* kRecords = "records";
constexpr const char* kDisplayName = "display_name";
constexpr const char* kPp = "pp";
}  // namespace

json LeaderboardRecord::Write() const {
  // Score and rank are written as strings, so a score of 1500 goes out as "1500" and not as a
  // number.
  return {{kLeaderboardId, leaderboardId},    {kOwnerId, ownerId},            {kUsername, username},
          {kScore, std::to_string(score)},    {kRank, std::to_string(rank)},  {kMetadata, metadata}};
}

LeaderboardRecord LeaderboardRecord::Read(const json& j) {
  // Filled by position, so it must follow the member order; score and rank have the same type and
  // could be swapped unnoticed.
  return {T::Text(j, kLeaderboardId), T::Text(j, kOwnerId), T::Text(j, kUsername),
          T::Int64(j, kScore),        T::Int64(j, kRank),   T::Text(j, kMetadata)};
}

json LeaderboardRecordList::Write() const {
  // An explicit array keeps an empty list as [] where a default json would be null.
  json list = json::array();
  for (const auto& r : records) list.push_back(r.Write());
  return {{kRecords, list}};
}

LeaderboardRecordList LeaderboardRecordList::Read(const json& j) {
  return {T::List<LeaderboardRecord>(j, kRecords, &LeaderboardRecord::Read)};
}

json LeaderboardMetadata::Write() const { return {{kDisplayName, displayName}, {kPp, pp}}; }

LeaderboardMetadata LeaderboardMetadata::Read(std::string_view text) {
  // Falls back to an empty object when the text does not parse, so both fields are still read in
  // the usual way.
  const json metadata = T::ParseObject(text).value_or(json::object());
  return {T::Name(metadata, kDisplayName), T::Text(metadata, kPp)};
}

json LeaderboardRecordsListRequest::Write() const {
  return {{kLeaderboardId, leaderboardId}, {kLimit, limit}, {kCursor, cursor}};
}

}  // namespace Wire
