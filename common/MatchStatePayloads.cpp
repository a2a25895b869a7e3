/*
 * Turns the payload of each match opcode into JSON and back. What the server writes goes through
 * Write and is read with the Tolerant helpers, field by field; what a client throws goes through
 * Accept, which rejects the whole text if it does not fit. Both directions use the constants in
 * Key, so a renamed key changes for writer and reader together. Optional members are written only
 * when set, which lets the reader tell a missing value from a zero or an empty text.
 */
#include "MatchStatePayloads.h"

#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
namespace Key {
constexpr const char* kIsYourTurn = "is_your_turn";
constexpr const char* kOpponentCardCount = "opponent_card_count";
constexpr const char* kIsReconnect = "is_reconnect";
constexpr const char* kMyPoints = "my_points";
constexpr const char* kOpponentPoints = "opponent_points";
constexpr const char* kGamePoint = "game_point";
constexpr const char* kOpponentChips = "opponent_chips";
constexpr const char* kMyChips = "my_chips";
constexpr const char* kOpponentName = "opponent_name";
constexpr const char* kMyName = "my_name";
constexpr const char* kGameType = "game_type";
constexpr const char* kOpponentId = "opponent_id";
constexpr const char* kGamePrize = "game_prize";
constexpr const char* kMyProfileUrl = "my_profile_url";
constexpr const char* kOpponentProfileUrl = "opponent_profile_url";
constexpr const char* kMatchId = "match_id";
constexpr const char* kTotalCardCount = "total_card_count";
constexpr const char* kTableId = "table_id";
constexpr const char* kYourTotalCard = "your_total_card";
constexpr const char* kOpponentTotalCard = "opponent_total_card";
constexpr const char* kPlayerHand = "player_hand";
constexpr const char* kFirstPile = "first_pile";
constexpr const char* kBotName = "bot_name";
constexpr const char* kBotChip = "bot_chip";
constexpr const char* kBotWinCount = "bot_win_count";
constexpr const char* kBotLoseCount = "bot_lose_count";
constexpr const char* kBotTotalCount = "bot_total_count";
constexpr const char* kThrownUser = "thrown_user";
constexpr const char* kThrownCard = "thrown_card";
constexpr const char* kPlayerPoint = "player_point";
constexpr const char* kOtherPoint = "other_point";
constexpr const char* kThrownCardPoint = "thrown_card_point";
constexpr const char* kWhosePisti = "whose_pisti";
constexpr const char* kWhoseCollect = "whose_collect";
constexpr const char* kWinner = "winner";
constexpr const char* kCorrectHand = "correct_hand";
constexpr const char* kBotMatch = "bot_match";
constexpr const char* kChip = "chip";
constexpr const char* kWins = "wins";
constexpr const char* kLost = "lost";
constexpr const char* kTotal = "total";
constexpr const char* kLeaveGame = "leave_game";
constexpr const char* kQuit = "quit";
}  // namespace Key

// Keeps an absent number apart from 0. The test is for the key alone, so a key that is there
// yields a value, whatever T::Int makes of its content.
std::optional<int> OptionalInt(const json& data, const char* key) {
  if (!T::Has(data, key)) return std::nullopt;
  return T::Int(data, key);
}

// Asks HasValue where OptionalInt asks Has, because a null text has to count as absent:
// "whose_pisti": null must not look like a pişti.
std::optional<std::string> OptionalText(const json& data, const char* key) {
  if (!T::HasValue(data, key)) return std::nullopt;
  return T::Text(data, key);
}
}  // namespace

// The keys in the initializer are written every time, even at their defaults; only the room and
// the bot's profile depend on the state of the struct and are added afterwards.
json MatchStart::Write() const {
  json start = {{Key::kIsYourTurn, isYourTurn},
                {Key::kOpponentCardCount, opponentCardCount},
                {Key::kIsReconnect, isReconnect},
                {Key::kMyPoints, myPoints},
                {Key::kOpponentPoints, opponentPoints},
                {Key::kGamePoint, gamePoint},
                {Key::kOpponentChips, opponentChips},
                {Key::kMyChips, myChips},
                {Key::kOpponentName, opponentName},
                {Key::kMyName, myName},
                {Key::kGameType, gameType},
                {Key::kOpponentId, opponentId},
                {Key::kGamePrize, gamePrize},
                {Key::kMyProfileUrl, myProfileUrl},
                {Key::kOpponentProfileUrl, opponentProfileUrl},
                {Key::kMatchId, matchId},
                {Key::kTotalCardCount, totalCardCount},
                {Key::kYourTotalCard, yourTotalCard},
                {Key::kOpponentTotalCard, opponentTotalCard},
                {Key::kPlayerHand, playerHand},
                {Key::kFirstPile, firstPile}};
  if (tableId) start[Key::kTableId] = *tableId;
  // The five bot keys go out together. Read takes "bot_name" as the sign that a bot is present, so
  // the other four would be ignored without it.
  if (bot) {
    start[Key::kBotName] = bot->name;
    start[Key::kBotChip] = bot->chips;
    start[Key::kBotWinCount] = bot->wins;
    start[Key::kBotLoseCount] = bot->lost;
    start[Key::kBotTotalCount] = bot->total;
  }
  return start;
}

MatchStart MatchStart::Read(const json& m) {
  MatchStart s;
  s.isYourTurn = T::Bool(m, Key::kIsYourTurn);
  s.opponentCardCount = T::Int(m, Key::kOpponentCardCount);
  s.isReconnect = T::Bool(m, Key::kIsReconnect);
  s.myPoints = T::Int(m, Key::kMyPoints);
  s.opponentPoints = T::Int(m, Key::kOpponentPoints);
  s.gamePoint = T::Int(m, Key::kGamePoint);
  // Chip amounts and the prize are read as 64-bit numbers, matching their members; card counts and
  // points stay int.
  s.opponentChips = T::Int64(m, Key::kOpponentChips);
  s.myChips = T::Int64(m, Key::kMyChips);
  s.opponentName = T::Name(m, Key::kOpponentName);
  s.myName = T::Name(m, Key::kMyName);
  s.gameType = T::Text(m, Key::kGameType);
  s.opponentId = T::Text(m, Key::kOpponentId);
  s.gamePrize = T::Int64(m, Key::kGamePrize);
  s.myProfileUrl = T::Text(m, Key::kMyProfileUrl);
  s.opponentProfileUrl = T::Text(m, Key::kOpponentProfileUrl);
  s.matchId = T::Text(m, Key::kMatchId);
  s.totalCardCount = T::Int(m, Key::kTotalCardCount);
  // An unreadable room is treated as absent.
  if (const json* table = T::Find(m, Key::kTableId)) {
    auto n = T::ToInt64(*table);
    // The range is checked before the cast to int, so a value such as 3000000000 leaves tableId
    // empty instead of turning into another room. The lower bound is exclusive: the smallest
    // number accepted is -2147483647.
    if (n && *n > INT32_MIN && *n <= INT32_MAX) s.tableId = static_cast<int>(*n);
  }
  s.yourTotalCard = T::Int(m, Key::kYourTotalCard);
  s.opponentTotalCard = T::Int(m, Key::kOpponentTotalCard);
  s.playerHand = T::Cards(m, Key::kPlayerHand);
  s.firstPile = T::Cards(m, Key::kFirstPile);
  if (T::Has(m, Key::kBotName)) {
    // Filled by position in the order name, chips, wins, lost, total. The last four share one
    // type, so a swapped pair would compile and show the wrong record.
    s.bot = BotOpponent{T::Name(m, Key::kBotName), T::Int64(m, Key::kBotChip), T::Int64(m, Key::kBotWinCount),
                        T::Int64(m, Key::kBotLoseCount), T::Int64(m, Key::kBotTotalCount)};
  }
  return s;
}

json ThrowAccepted::Write() const {
  // Both total card counts are written even when they hold -1, and Read hands that -1 on, so
  // "unknown" means the same whether the key is missing or was sent unset.
  json thrown = {{Key::kThrownUser, thrownUser},       {Key::kThrownCard, thrownCard},
                 {Key::kPlayerPoint, playerPoint},     {Key::kOtherPoint, otherPoint},
                 {Key::kYourTotalCard, yourTotalCard}, {Key::kOpponentTotalCard, opponentTotalCard},
                 {Key::kThrownCardPoint, thrownCardPoint}};
  // The key is left out rather than written as null when there is nobody to name; the same goes
  // for whoseCollect.
  if (whosePisti) thrown[Key::kWhosePisti] = *whosePisti;
  if (whoseCollect) thrown[Key::kWhoseCollect] = *whoseCollect;
  return thrown;
}

ThrowAccepted ThrowAccepted::Read(const json& m) {
  ThrowAccepted t;
  t.thrownUser = T::Text(m, Key::kThrownUser);
  t.thrownCard = T::Int(m, Key::kThrownCard);
  t.playerPoint = T::Int(m, Key::kPlayerPoint);
  t.otherPoint = T::Int(m, Key::kOtherPoint);
  // The fallback of -1 keeps a missing count apart from a real 0, which is a valid number of
  // cards.
  t.yourTotalCard = T::Int(m, Key::kYourTotalCard, -1);
  t.opponentTotalCard = T::Int(m, Key::kOpponentTotalCard, -1);
  t.thrownCardPoint = T::Int(m, Key::kThrownCardPoint);
  t.whosePisti = OptionalText(m, Key::kWhosePisti);
  t.whoseCollect = OptionalText(m, Key::kWhoseCollect);
  return t;
}

json MatchOver::Write() const {
  // Starts as an empty object because a default json is null: with no member set, the payload
  // would otherwise be null instead of {}.
  json over = json::object();
  if (winner) over[Key::kWinner] = *winner;
  if (myPoints) over[Key::kMyPoints] = *myPoints;
  if (opponentPoints) over[Key::kOpponentPoints] = *opponentPoints;
  return over;
}

MatchOver MatchOver::Read(const json& m) {
  // Each member is optional on its own, so {"winner": "a"} gives a winner and no points, and {}
  // gives a MatchOver equal to a default one.
  return {OptionalText(m, Key::kWinner), OptionalInt(m, Key::kMyPoints), OptionalInt(m, Key::kOpponentPoints)};
}

json NextHands::Write() const {
  return {{Key::kPlayerHand, playerHand}, {Key::kOpponentCardCount, opponentCardCount}};
}

NextHands NextHands::Read(const json& m) {
  return {T::Cards(m, Key::kPlayerHand), T::Int(m, Key::kOpponentCardCount)};
}

json ThrowRefused::Write() const { return {{Key::kCorrectHand, correctHand}, {Key::kIsYourTurn, isYourTurn}}; }

ThrowRefused ThrowRefused::Read(const json& m) {
  return {T::Cards(m, Key::kCorrectHand), T::Bool(m, Key::kIsYourTurn)};
}

json BotMatchReady::Write() const { return {{Key::kBotMatch, botMatch}}; }

BotMatchReady BotMatchReady::Read(const json& m) { return {T::Text(m, Key::kBotMatch)}; }

json RecordChanged::Write() const {
  return {{Key::kChip, chip}, {Key::kWins, wins}, {Key::kLost, lost}, {Key::kTotal, total}};
}

RecordChanged RecordChanged::Read(const json& m) {
  // Only the chip balance needs 64 bits; the other three are int members, and the braces follow
  // their declared order of wins, lost, total.
  return {T::Int64(m, Key::kChip), T::Int(m, Key::kWins), T::Int(m, Key::kLost), T::Int(m, Key::kTotal)};
}

json NextRound::Write() const {
  return {{Key::kIsYourTurn, isYourTurn},         {Key::kOpponentCardCount, opponentCardCount},
          {Key::kTotalCardCount, totalCardCount}, {Key::kPlayerHand, playerHand},
          {Key::kFirstPile, firstPile},           {Key::kMyPoints, myPoints},
          {Key::kOpponentPoints, opponentPoints}};
}

// Uses the same keys as MatchStart for the part of the state that a new deal replaces. The points
// are plain ints here, so unlike in MatchOver a missing score cannot be told from a number.
NextRound NextRound::Read(const json& m) {
  NextRound r;
  r.isYourTurn = T::Bool(m, Key::kIsYourTurn);
  r.opponentCardCount = T::Int(m, Key::kOpponentCardCount);
  r.totalCardCount = T::Int(m, Key::kTotalCardCount);
  r.playerHand = T::Cards(m, Key::kPlayerHand);
  r.firstPile = T::Cards(m, Key::kFirstPile);
  r.myPoints = T::Int(m, Key::kMyPoints);
  r.opponentPoints = T::Int(m, Key::kOpponentPoints);
  return r;
}

json Throw::Write() const { return {{Key::kThrownCard, thrownCard}}; }

// Text that does not parse as an object and an object without an acceptable "thrown_card" both end
// in nullopt, so the caller sees one kind of failure. {"thrown_card": 12} gives Throw{12}, while
// [12] and {} give nullopt. Only the form is checked: whether the player holds that card is for
// the caller to decide.
std::optional<Throw> Throw::Accept(std::string_view data) {
  auto payload = Strict::ParseObject(data);
  if (!payload) return std::nullopt;
  auto card = Strict::Integer(*payload, Key::kThrownCard);
  if (!card) return std::nullopt;
  // The number stays 64-bit and is not cut down to int, so a huge value cannot wrap round into a
  // valid card before the caller compares it.
  return Throw{*card};
}

// Leave has no fields; the flag is a constant true, and the key is what sets this payload apart
// from that of Quit.
json Leave::Write() const { return {{Key::kLeaveGame, true}}; }

json Quit::Write() const { return {{Key::kQuit, true}}; }

}  // namespace Wire
