#include "match/SavedMatch.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace Server {

using nlohmann::json;

namespace {
constexpr int kVersion = 1;

json BotToJson(const BotProfile& bot) {
  return {{"user_id", bot.userId}, {"name", bot.name}, {"chips", bot.chips}, {"wins", bot.wins},
          {"lost", bot.lost},      {"total", bot.total}, {"picture_url", bot.pictureUrl}};
}

BotProfile BotFromJson(const json& j) {
  BotProfile bot;
  bot.userId = j.at("user_id").get<std::string>();
  bot.name = j.at("name").get<std::string>();
  bot.chips = j.at("chips").get<std::int64_t>();
  bot.wins = j.at("wins").get<int>();
  bot.lost = j.at("lost").get<int>();
  bot.total = j.at("total").get<int>();
  bot.pictureUrl = j.at("picture_url").get<std::string>();
  return bot;
}
}  // namespace

std::string SavedMatch::ToText() const {
  json seatList = json::array();
  for (const auto& seat : seats) {
    json s = {{"user_id", seat.userId}, {"name", seat.name}, {"picture_url", seat.pictureUrl}};
    if (seat.bot) s["bot"] = BotToJson(*seat.bot);
    seatList.push_back(std::move(s));
  }
  const json state = {{"target_score", game.targetScore}, {"seed", game.seed}, {"draws", game.draws},
                      {"deck", game.deck},                {"hands", {game.hands[0], game.hands[1]}},
                      {"pile", game.pile},                {"first_pile", game.firstPile},
                      {"face_up", game.faceUp},           {"points", game.points},
                      {"captured", game.captured},        {"round", game.round},
                      {"round_starter", game.roundStarter}, {"turn", game.turn},
                      {"last_capturer", game.lastCapturer}};
  const json saved = {{"version", kVersion},
                      {"match_id", id},
                      {"kind", static_cast<int>(kind)},
                      {"room", room},
                      {"stake", stake},
                      {"target", target},
                      {"seats", seatList},
                      {"game", state}};
  // Names are the players' own text: invalid UTF-8 is replaced rather than thrown on.
  return saved.dump(-1, ' ', false, json::error_handler_t::replace);
}

SavedMatch SavedMatch::FromText(const std::string& text) {
  const json j = json::parse(text);
  if (j.at("version").get<int>() != kVersion) throw std::invalid_argument("a saved match of another version");
  SavedMatch saved;
  saved.id = j.at("match_id").get<std::string>();
  const int kind = j.at("kind").get<int>();
  if (kind < static_cast<int>(MatchKind::Search) || kind > static_cast<int>(MatchKind::Duello))
    throw std::invalid_argument("no such match kind");
  saved.kind = static_cast<MatchKind>(kind);
  saved.room = j.at("room").get<int>();
  saved.stake = j.at("stake").get<std::int64_t>();
  saved.target = j.at("target").get<int>();
  for (const auto& s : j.at("seats")) {
    Seat seat;
    seat.userId = s.at("user_id").get<std::string>();
    seat.name = s.at("name").get<std::string>();
    seat.pictureUrl = s.at("picture_url").get<std::string>();
    if (s.contains("bot")) seat.bot = BotFromJson(s.at("bot"));
    saved.seats.push_back(std::move(seat));
  }
  if (saved.seats.size() != 2 || saved.seats[0].userId == saved.seats[1].userId || saved.stake < 0)
    throw std::invalid_argument("a saved match needs two different seats");
  const json& g = j.at("game");
  Pisti::GameState& game = saved.game;
  game.targetScore = g.at("target_score").get<int>();
  game.seed = g.at("seed").get<std::uint64_t>();
  game.draws = g.at("draws").get<std::uint64_t>();
  game.deck = g.at("deck").get<std::vector<int>>();
  const json& hands = g.at("hands");
  if (!hands.is_array() || hands.size() != 2) throw std::invalid_argument("two hands are needed");
  game.hands = {hands[0].get<std::vector<int>>(), hands[1].get<std::vector<int>>()};
  game.pile = g.at("pile").get<std::vector<int>>();
  game.firstPile = g.at("first_pile").get<std::vector<int>>();
  game.faceUp = g.at("face_up").get<std::vector<int>>();
  game.points = g.at("points").get<std::array<int, 2>>();
  game.captured = g.at("captured").get<std::array<int, 2>>();
  game.round = g.at("round").get<int>();
  game.roundStarter = g.at("round_starter").get<int>();
  game.turn = g.at("turn").get<int>();
  game.lastCapturer = g.at("last_capturer").get<int>();
  return saved;
}

}  // namespace Server
