/*
 * Turns a running match into one JSON text and back. Writing appends straight to a single string
 * through small writers, one for each object, nested by handing them that same string; reading
 * parses the text into a JSON tree and picks the fields out by key. Both directions must name the
 * same keys, and a version number in the text ties them together. Reading checks the table and the
 * seats and throws on a bad value, but leaves the cards and the turn unchecked.
 */
#include "match/SavedMatch.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>
#include <string_view>

namespace Server {

using nlohmann::json;

namespace {
// Goes into each saved text, and FromText accepts no other number: raising it makes the texts
// saved before unreadable.
constexpr int kVersion = 1;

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

// The text is written directly, as the json tree of these fields would dump it (keys in
// alphabetical order, no spaces): a match is saved after every throw, and building the tree first
// took about as long as the database write itself.
namespace {
// Writes one object. Each Key must be followed by exactly one value, and keys appear in the order
// of the calls: Key("a").Number(1).Key("b").Number(2).Close() gives {"a":1,"b":2}.
class Writer {
 public:
  explicit Writer(std::string& out) : _out(out) {}
  Writer& Key(std::string_view key) {
    _out += _first ? '{' : ',';
    _first = false;
    _out += '"';
    // Keys are not escaped, so they must be plain literals without quotes or backslashes.
    _out += key;
    _out += "\":";
    return *this;
  }
  // The opening brace comes with the first key; with no key written, both braces are still due.
  void Close() { _out += _first ? "{}" : "}"; }
  template <typename Int>
  Writer& Number(Int value) {
    // The longest 64-bit value takes 20 characters, sign included, so the conversion cannot run
    // out of room. No terminator is written; `end` bounds the copy.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    _out.append(buffer, end);
    return *this;
  }
  // Names are the players' own text: invalid UTF-8 is replaced rather than thrown on.
  Writer& Text(const std::string& value) {
    // dump adds the surrounding quotes and the escapes itself.
    _out += json(value).dump(-1, ' ', false, json::error_handler_t::replace);
    return *this;
  }
  // An empty list gives [], and 3 and 12 give [3,12].
  template <typename List>
  Writer& Numbers(const List& values) {
    _out += '[';
    bool first = true;
    for (const auto v : values) {
      if (!first) _out += ',';
      first = false;
      Number(v);
    }
    _out += ']';
    return *this;
  }

 private:
  std::string& _out;
  bool _first = true;
};

void WriteBot(std::string& out, const BotProfile& bot) {
  Writer w(out);
  w.Key("chips").Number(bot.chips);
  w.Key("lost").Number(bot.lost);
  w.Key("name").Text(bot.name);
  w.Key("picture_url").Text(bot.pictureUrl);
  w.Key("total").Number(bot.total);
  w.Key("user_id").Text(bot.userId);
  w.Key("wins").Number(bot.wins);
  w.Close();
}

void WriteGame(std::string& out, const Pisti::GameState& game) {
  Writer w(out);
  w.Key("captured").Numbers(game.captured);
  w.Key("deck").Numbers(game.deck);
  w.Key("draws").Number(game.draws);
  w.Key("face_up").Numbers(game.faceUp);
  w.Key("first_pile").Numbers(game.firstPile);
  // A list of lists has no writer method, so its outer brackets and comma go to `out` by hand, as
  // in [[1,2],[3]]. The next Key still adds its own comma.
  w.Key("hands");
  out += '[';
  w.Numbers(game.hands[0]);
  out += ',';
  w.Numbers(game.hands[1]);
  out += ']';
  w.Key("last_capturer").Number(game.lastCapturer);
  w.Key("pile").Numbers(game.pile);
  w.Key("points").Numbers(game.points);
  w.Key("round").Number(game.round);
  w.Key("round_starter").Number(game.roundStarter);
  w.Key("seed").Number(game.seed);
  w.Key("target_score").Number(game.targetScore);
  w.Key("turn").Number(game.turn);
  w.Close();
}
}  // namespace

std::string SavedMatch::ToText() const {
  std::string out;
  out.reserve(1024);
  Writer w(out);
  w.Key("game");
  WriteGame(out, game);
  w.Key("kind").Number(static_cast<int>(kind));
  w.Key("match_id").Text(id);
  w.Key("room").Number(room);
  w.Key("seats");
  out += '[';
  for (std::size_t i = 0; i < seats.size(); ++i) {
    if (i > 0) out += ',';
    // A new writer for each seat, so that its first key opens a brace instead of adding a comma.
    Writer seat(out);
    // A player's seat has no "bot" key at all; FromText tells a bot by the key being there.
    if (seats[i].bot) {
      seat.Key("bot");
      WriteBot(out, *seats[i].bot);
    }
    seat.Key("name").Text(seats[i].name);
    seat.Key("picture_url").Text(seats[i].pictureUrl);
    seat.Key("user_id").Text(seats[i].userId);
    seat.Close();
  }
  out += ']';
  w.Key("stake").Number(stake);
  w.Key("target").Number(target);
  w.Key("version").Number(kVersion);
  w.Close();
  return out;
}

SavedMatch SavedMatch::FromText(const std::string& text) {
  const json j = json::parse(text);
  if (j.at("version").get<int>() != kVersion) throw std::invalid_argument("a saved match of another version");
  SavedMatch saved;
  saved.id = j.at("match_id").get<std::string>();
  const int kind = j.at("kind").get<int>();
  // Checked before the cast, which would accept any number. A kind added after Duello needs this
  // bound moved.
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
  // A stake of 0 passes. Two seats with one user id could not be told apart by that id.
  if (saved.seats.size() != 2 || saved.seats[0].userId == saved.seats[1].userId || saved.stake < 0)
    throw std::invalid_argument("a saved match needs two different seats");
  const json& g = j.at("game");
  Pisti::GameState& game = saved.game;
  game.targetScore = g.at("target_score").get<int>();
  game.seed = g.at("seed").get<std::uint64_t>();
  game.draws = g.at("draws").get<std::uint64_t>();
  game.deck = g.at("deck").get<std::vector<int>>();
  const json& hands = g.at("hands");
  // Checked first because indexing a const JSON array past its end is undefined rather than an
  // exception.
  if (!hands.is_array() || hands.size() != 2) throw std::invalid_argument("two hands are needed");
  game.hands = {hands[0].get<std::vector<int>>(), hands[1].get<std::vector<int>>()};
  game.pile = g.at("pile").get<std::vector<int>>();
  game.firstPile = g.at("first_pile").get<std::vector<int>>();
  game.faceUp = g.at("face_up").get<std::vector<int>>();
  // A list shorter than two throws here.
  game.points = g.at("points").get<std::array<int, 2>>();
  game.captured = g.at("captured").get<std::array<int, 2>>();
  game.round = g.at("round").get<int>();
  game.roundStarter = g.at("round_starter").get<int>();
  game.turn = g.at("turn").get<int>();
  game.lastCapturer = g.at("last_capturer").get<int>();
  return saved;
}

}  // namespace Server
