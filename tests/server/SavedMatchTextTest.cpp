// The saved state of a match as the database keeps it: the text is written by hand (it is written
// after every throw), so it must stay the very text the json tree of the same fields dumps, which
// is what every saved row so far holds, and read back to the same match.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "match/SavedMatch.h"

using nlohmann::json;
using Server::SavedMatch;

namespace {

// The form the rows in the database were written in before: the json tree of the fields.
std::string TreeText(const SavedMatch& m) {
  // Made an array explicitly, so a match without seats would dump as [] and not as null.
  json seats = json::array();
  for (const auto& seat : m.seats) {
    json s = {{"user_id", seat.userId}, {"name", seat.name}, {"picture_url", seat.pictureUrl}};
    // A seat without a bot gets no "bot" key at all, rather than a null one.
    if (seat.bot)
      s["bot"] = {{"user_id", seat.bot->userId}, {"name", seat.bot->name},   {"chips", seat.bot->chips},
                  {"wins", seat.bot->wins},      {"lost", seat.bot->lost},   {"total", seat.bot->total},
                  {"picture_url", seat.bot->pictureUrl}};
    seats.push_back(std::move(s));
  }
  const auto& g = m.game;
  // The order of the fields here does not matter: nlohmann's json keeps object keys sorted, so the
  // dump is alphabetical at each level. The two hands stay nested arrays even when one is empty,
  // as in [[2,3,4],[]].
  const json game = {{"target_score", g.targetScore}, {"seed", g.seed},          {"draws", g.draws},
                     {"deck", g.deck},                {"hands", {g.hands[0], g.hands[1]}},
                     {"pile", g.pile},                {"first_pile", g.firstPile}, {"face_up", g.faceUp},
                     {"points", g.points},            {"captured", g.captured},  {"round", g.round},
                     {"round_starter", g.roundStarter}, {"turn", g.turn},        {"last_capturer", g.lastCapturer}};
  return json{{"version", 1},  {"match_id", m.id}, {"kind", static_cast<int>(m.kind)}, {"room", m.room},
              {"stake", m.stake}, {"target", m.target}, {"seats", seats}, {"game", game}}
      .dump(-1, ' ', false, json::error_handler_t::replace);
}

// The starting point for the cases below, with values a hand-written writer could get wrong: an
// empty hand, an empty face_up, negative points and a last capturer of -1.
SavedMatch BotMatch() {
  SavedMatch m;
  m.id = "7d1c0a52-0c7e-4b6e-9a57-3f3b1d2f9e01";
  m.kind = Server::MatchKind::Bot;
  m.room = 2;
  m.stake = 10000;
  m.target = 151;
  m.seats.push_back({"u1", "Ayşe", "http://127.0.0.1:7350/pictures/u1.png", std::nullopt});
  Server::BotProfile bot{"u1b", "Mehmet", 123456789012, 40, 38, 78, "http://127.0.0.1:7350/pictures/bot3.png"};
  m.seats.push_back({"u1b", "Mehmet", bot.pictureUrl, bot});
  m.game.targetScore = 151;
  // 18446744073709551615 fits neither a signed 64-bit integer nor a double exactly, so the seed
  // must be written and read as unsigned.
  m.game.seed = std::numeric_limits<std::uint64_t>::max();
  m.game.draws = 9;
  m.game.deck = {52, 1, 13, 27};
  m.game.hands = {std::vector<int>{2, 3, 4}, std::vector<int>{}};
  m.game.pile = {5};
  m.game.firstPile = {6, 7, 8};
  m.game.faceUp = {};
  m.game.points = {120, -3};
  m.game.captured = {30, 0};
  m.game.round = 4;
  m.game.roundStarter = 1;
  m.game.turn = 0;
  m.game.lastCapturer = -1;
  return m;
}

}  // namespace

TEST(SavedMatchText, IsTheTreeTextAndReadsBackToTheSameMatch) {
  struct Case {
    const char* what;
    std::function<void(SavedMatch&)> change;
    bool readsBackAlike = true;  // a replaced byte does not read back as it was
  };
  const std::vector<Case> cases = {
      {"a bot match late in the game", [](SavedMatch&) {}},
      {"two players, a fresh deal", [](SavedMatch& m) {
         m.kind = Server::MatchKind::Lobby;
         // Replaces the whole seat, so the bot goes too and the "bot" key must vanish from the
         // text.
         m.seats[1] = {"u2", "Zeynep", "", std::nullopt};
         m.game.deck.clear();
         // Counts down from 52 to 13, which makes a deck of 40 cards against the four of BotMatch.
         for (int c = 52; c >= 13; --c) m.game.deck.push_back(c);
         m.game.seed = 0;
         m.game.draws = 0;
         m.game.lastCapturer = 1;
       }},
      {"names that need escapes", [](SavedMatch& m) {
         m.seats[0].name = "a \"quoted\" \\ name\twith\ncontrols \x01 and /";
         // Two-byte UTF-8 letters, which must pass through unescaped.
         m.seats[1].bot->name = "\xc3\x87\xc4\x9f\xc5\x9f\xc4\xb1";
       }},
      {"a name that is not UTF-8 (replaced, never thrown on)", [](SavedMatch& m) {
         // The bytes 0xff and 0xfe never occur in UTF-8. Each becomes a U+FFFD in the text, so the
         // name that is read back differs from this one.
         m.seats[0].name = std::string("ab\xff\xfe", 4);
       },
       false},
      {"extreme numbers", [](SavedMatch& m) {
         m.stake = std::numeric_limits<std::int64_t>::max();
         // The minimum has no positive counterpart in 64 bits, so a writer that negates a number
         // before printing its digits would fail here.
         m.seats[1].bot->chips = std::numeric_limits<std::int64_t>::min();
         m.room = 0;
         m.game.points = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case, so one change does not leak into the next.
    SavedMatch m = BotMatch();
    c.change(m);
    const std::string text = m.ToText();
    EXPECT_EQ(text, TreeText(m));

    // Comes after the text comparison, so the case with replaced bytes is still held to the tree's
    // text.
    if (!c.readsBackAlike) continue;
    const SavedMatch back = SavedMatch::FromText(text);
    EXPECT_EQ(back.id, m.id);
    EXPECT_EQ(back.kind, m.kind);
    EXPECT_EQ(back.stake, m.stake);
    ASSERT_EQ(back.seats.size(), 2u);
    EXPECT_EQ(back.seats[0].name, m.seats[0].name);
    EXPECT_EQ(back.seats[1].bot.has_value(), m.seats[1].bot.has_value());
    if (m.seats[1].bot) {
      EXPECT_EQ(back.seats[1].bot->chips, m.seats[1].bot->chips);
    }
    EXPECT_EQ(back.game.seed, m.game.seed);
    EXPECT_EQ(back.game.deck, m.game.deck);
    EXPECT_EQ(back.game.hands, m.game.hands);
    EXPECT_EQ(back.game.points, m.game.points);
    EXPECT_EQ(back.game.lastCapturer, m.game.lastCapturer);
    // Writing the match again covers the fields not compared one by one above, such as captured,
    // round or turn: one lost in reading would change the text.
    EXPECT_EQ(back.ToText(), text);
  }
}

// One row as the database holds it, spelled out: the stored form itself, not only its agreement
// with the tree.
TEST(SavedMatchText, KeepsTheStoredForm) {
  SavedMatch m = BotMatch();
  m.seats[1].bot->pictureUrl = "p";
  m.seats[1].pictureUrl = "p";
  // An empty picture address is kept as "picture_url":"" and not left out.
  m.seats[0].pictureUrl = "";
  m.game.seed = 5;
  // The enum's number is inserted with to_string, so this test fixes the place of "kind" but not
  // its value. The literal is split after \x9f because the following e is a hex digit and would be
  // read as part of the escape.
  EXPECT_EQ(m.ToText(),
            "{\"game\":{\"captured\":[30,0],\"deck\":[52,1,13,27],\"draws\":9,\"face_up\":[],\"first_pile\":[6,7,8],"
            "\"hands\":[[2,3,4],[]],\"last_capturer\":-1,\"pile\":[5],\"points\":[120,-3],\"round\":4,"
            "\"round_starter\":1,\"seed\":5,\"target_score\":151,\"turn\":0},\"kind\":" +
                std::to_string(static_cast<int>(Server::MatchKind::Bot)) +
                ",\"match_id\":\"7d1c0a52-0c7e-4b6e-9a57-3f3b1d2f9e01\",\"room\":2,\"seats\":["
                "{\"name\":\"Ay\xc5\x9f" "e\",\"picture_url\":\"\",\"user_id\":\"u1\"},"
                "{\"bot\":{\"chips\":123456789012,\"lost\":38,\"name\":\"Mehmet\",\"picture_url\":\"p\",\"total\":78,"
                "\"user_id\":\"u1b\",\"wins\":40},\"name\":\"Mehmet\",\"picture_url\":\"p\",\"user_id\":\"u1b\"}],"
                "\"stake\":10000,\"target\":151,\"version\":1}");
}
