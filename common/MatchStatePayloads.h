#pragma once
// The match-state payloads, one type per opcode (Protocol::OpCode): the JSON text a
// "match_data" push carries in its "data", and the one a client sends with "match_data_send".
// The server writes the first kind with Write and the client reads it with Read (tolerant rule,
// WireRead.h); the client writes the second kind and the server accepts it with Accept (strict
// rule, WireStrict.h). No other file spells these keys.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

// The opponent's profile when the opponent is a bot (part of MatchStart).
struct BotOpponent {
  std::string name;
  std::int64_t chips = 0;
  std::int64_t wins = 0;
  std::int64_t lost = 0;
  std::int64_t total = 0;
  bool operator==(const BotOpponent&) const = default;
};

// Opcode 2: a match starts, or resumes after a reconnection.
struct MatchStart {
  bool isYourTurn = false;
  int opponentCardCount = 0;
  bool isReconnect = false;
  int myPoints = 0;
  int opponentPoints = 0;
  int gamePoint = 0;
  std::int64_t opponentChips = 0;
  std::int64_t myChips = 0;
  std::string opponentName;  // read without control characters
  std::string myName;
  std::string gameType;  // kNormal, kLobby or kFriend
  static constexpr const char* kNormal = "normal";  // a search or a bot match
  static constexpr const char* kLobby = "lobby";    // an own table joined from the lobby
  static constexpr const char* kFriend = "friend";  // a friend table or a rematch
  std::string opponentId;
  std::int64_t gamePrize = 0;
  std::string myProfileUrl;
  std::string opponentProfileUrl;
  std::string matchId;
  int totalCardCount = 0;
  std::optional<int> tableId;  // the room, counted from 1
  int yourTotalCard = 0;
  int opponentTotalCard = 0;
  std::vector<int> playerHand;
  std::vector<int> firstPile;
  std::optional<BotOpponent> bot;  // read only when "bot_name" is present
  bool operator==(const MatchStart&) const = default;

  nlohmann::json Write() const;
  static MatchStart Read(const nlohmann::json& data);
};

// Opcode 3 from the server: a throw by either player was accepted.
struct ThrowAccepted {
  std::string thrownUser;
  int thrownCard = 0;
  int playerPoint = 0;  // the thrower's points
  int otherPoint = 0;
  int yourTotalCard = -1;  // -1 when absent: the screen keeps its count
  int opponentTotalCard = -1;
  int thrownCardPoint = 0;
  std::optional<std::string> whosePisti;  // present (not null) when the throw made a pişti
  std::optional<std::string> whoseCollect;
  bool operator==(const ThrowAccepted&) const = default;

  nlohmann::json Write() const;
  static ThrowAccepted Read(const nlohmann::json& data);
};

// Opcode 4 from the server: the match is over.
struct MatchOver {
  std::optional<std::string> winner;  // absent for a match without a winner
  std::optional<int> myPoints;        // absent when no deal was played
  std::optional<int> opponentPoints;
  bool operator==(const MatchOver&) const = default;

  nlohmann::json Write() const;
  static MatchOver Read(const nlohmann::json& data);
};

// Opcode 6: a new hand within the deal.
struct NextHands {
  std::vector<int> playerHand;
  int opponentCardCount = 0;
  bool operator==(const NextHands&) const = default;

  nlohmann::json Write() const;
  static NextHands Read(const nlohmann::json& data);
};

// Opcode 7: the server refused the player's throw and sends the hand it holds.
struct ThrowRefused {
  std::vector<int> correctHand;
  bool isYourTurn = false;
  bool operator==(const ThrowRefused&) const = default;

  nlohmann::json Write() const;
  static ThrowRefused Read(const nlohmann::json& data);
};

// Opcode 8: nobody was found; the named bot match is ready to join.
struct BotMatchReady {
  std::string botMatch;
  bool operator==(const BotMatchReady&) const = default;

  nlohmann::json Write() const;
  static BotMatchReady Read(const nlohmann::json& data);
};

// Opcode 9: the player's record after a match.
struct RecordChanged {
  std::int64_t chip = 0;
  int wins = 0;
  int lost = 0;
  int total = 0;
  bool operator==(const RecordChanged&) const = default;

  nlohmann::json Write() const;
  static RecordChanged Read(const nlohmann::json& data);
};

// Opcode 11: the next deal of the same match.
struct NextRound {
  bool isYourTurn = false;
  int opponentCardCount = 0;
  int totalCardCount = 0;
  std::vector<int> playerHand;
  std::vector<int> firstPile;
  int myPoints = 0;
  int opponentPoints = 0;
  bool operator==(const NextRound&) const = default;

  nlohmann::json Write() const;
  static NextRound Read(const nlohmann::json& data);
};

// Opcode 3 from a client: the card the player throws.
struct Throw {
  std::int64_t thrownCard = 0;
  bool operator==(const Throw&) const = default;

  nlohmann::json Write() const;
  // nullopt when the text is not an object whose "thrown_card" is a number.
  static std::optional<Throw> Accept(std::string_view data);
};

// Opcode 4 from a client: the player leaves the running match (and loses it).
struct Leave {
  nlohmann::json Write() const;
};

// Opcode 5 from a client: the player quits the search or the match screen.
struct Quit {
  nlohmann::json Write() const;
};

}  // namespace Wire
