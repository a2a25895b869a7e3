#pragma once
// The payloads and answers of the match RPCs (Protocol::Rpc): finding an opponent, opening and
// listing lobby tables and playing with a friend, and the metadata of a match join. Clients
// write the payloads (rooms, stakes and targets as decimal texts, in this key order); the server
// reads them by the strict rule. The answers of findcommon, create_match and playWithFriend*
// are the match id itself, as the payload text.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

// Shared by the payloads below.
struct MatchRpcKey {
  static constexpr const char* kRoom = "id";  // the room, counted from 0
  static constexpr const char* kPoint = "point";
  static constexpr const char* kBet = "bet";
  static constexpr const char* kUid = "uid";
};

// "findcommon": a quick match in a room to a target score.
struct FindCommonPayload {
  int room = 0;
  int point = 0;
  nlohmann::ordered_json Write() const;
};

// "create_match": a lobby table with its stake.
struct CreateMatchPayload {
  int room = 0;
  std::int64_t bet = 0;
  int point = 0;
  nlohmann::ordered_json Write() const;
};

// "list_match": the open tables of a room (the room as a number).
struct ListMatchPayload {
  int room = 0;
  nlohmann::json Write() const;
};

// "playWithFriend" and "playWithFriendCommon".
struct PlayWithFriendPayload {
  int room = 0;
  std::string uid;
  nlohmann::ordered_json Write() const;
};

// The "list_match" answer: {"matches": [{"match_id", "label": "<JSON text>"}]}.
struct OpenTable {
  std::string matchId;
  std::int64_t bet = 0;
  std::int64_t chip = 0;   // the owner's balance
  std::string name;        // the owner's name, read without control characters
  std::string pp;          // the owner's picture address
  int point = 0;
  bool labelRead = true;   // false when the label text could not be read
  bool operator==(const OpenTable&) const = default;
};

struct OpenTables {
  std::vector<OpenTable> matches;
  bool operator==(const OpenTables&) const = default;

  nlohmann::json Write() const;
  // At most `maxTables`; nothing throws.
  static OpenTables Read(const nlohmann::json& j, std::size_t maxTables = 1000);
  // One element of "matches".
  static OpenTable ReadOne(const nlohmann::json& match);
};

// The metadata of "match_join": the stake and room (decimal texts).
struct JoinMetadata {
  static constexpr const char* kBet = "bet";
  static constexpr const char* kTableId = "table_id";
  static std::map<std::string, std::string> Write(std::int64_t bet, int room);
};

}  // namespace Wire
