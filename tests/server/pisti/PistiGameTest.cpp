/*
 * Tests the rules of the Pişti game through its public calls: card values, captures, refused
 * throws, the deal, round ends, saving and whole matches. Decks laid out by hand make the expected
 * results known in advance, and bot-played games then check that the same rules hold in positions
 * nobody chose. Throw drives everything: its ThrowResult tells what one throw did, and the tests
 * compare it with the game's own getters and with totals they keep themselves. A result's points
 * and captured counts are taken before the round's end is settled, so round-end points and the
 * last pile are added separately.
 */
#include "pisti/PistiGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "server/pisti/PistiDecks.h"

namespace {

using Pisti::Game;
using Pisti::ThrowResult;
using PistiDecks::DeckStartingWith;
using PistiDecks::MakeRound;
using PistiDecks::SumPoints;

// The suits follow one another in blocks of 13, so each rank repeats 13 numbers later: the jacks
// are 11, 24, 37 and 50.
constexpr int kAceSinek = 1, kTwoSinek = 2, kTenSinek = 10, kJackSinek = 11;
constexpr int kAceKaro = 14, kTenKaro = 23, kJackKaro = 24;
constexpr int kAceKupa = 27, kTenKupa = 36, kJackKupa = 37;
constexpr int kAceMaca = 40, kJackMaca = 50;

TEST(PistiCardPoints, AcesJacksTwoOfSinekAndTenOfKaroScore) {
  struct Case { int card; int points; };
  const Case cases[] = {
      {kAceSinek, 1}, {kAceKaro, 1}, {kAceKupa, 1}, {kAceMaca, 1},
      {kJackSinek, 1}, {kJackKaro, 1}, {kJackKupa, 1}, {kJackMaca, 1},
      {kTwoSinek, 2}, {kTenKaro, 3},
      {15, 0} /* two of Karo */, {kTenSinek, 0}, {kTenKupa, 0}, {12, 0} /* queen */, {13, 0} /* king */,
      {52, 0}, {0, 0}, {53, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(Pisti::CardPoints(c.card), c.points) << "card " << c.card;
  std::vector<int> deck;
  for (int card = 1; card <= 52; ++card) deck.push_back(card);
  // Four aces and four jacks give 8, the two of Sinek 2 and the ten of Karo 3. This total also
  // catches a card that scores without being listed above.
  EXPECT_EQ(SumPoints(deck), 13);
}

// One table of throws through the first two deals of a known deck.
TEST(PistiGame, ThrowsCaptureScoreAndPassTheTurn) {
  // The deck is read as four pile cards, then four for seat 0 and four for seat 1 in each deal, so
  // these twenty cards fix the first two deals.
  const std::vector<int> pile = {kAceSinek, 4, 5, 6};
  const std::vector<int> seat0First = {19 /* six of Karo */, 21 /* eight of Karo */, kJackKaro, kJackKupa};
  const std::vector<int> seat1First = {8, kJackSinek, 9, kTenSinek};
  const std::vector<int> seat0Second = {kTwoSinek, kTenKaro, 3, 7};
  const std::vector<int> seat1Second = {kJackMaca, kTenKupa, 12, 13};
  std::vector<int> prefix = pile;
  for (const auto* part : {&seat0First, &seat1First, &seat0Second, &seat1Second})
    prefix.insert(prefix.end(), part->begin(), part->end());
  Game game(151, 7, 0, DeckStartingWith(prefix));
  ASSERT_EQ(game.Pile(), pile);
  ASSERT_EQ(game.FirstPile(), pile);
  ASSERT_EQ(game.Hand(0), seat0First);
  ASSERT_EQ(game.Hand(1), seat1First);

  struct Step {
    // `earned` is for this throw alone, and `captured` lists the pile from the bottom with the
    // thrown card last.
    int seat, card;
    bool collect, pisti;
    int earned;
    std::vector<int> captured;
    std::vector<int> pileAfter;
  };
  const Step steps[] = {
      {0, 19, true, false, 1, {kAceSinek, 4, 5, 6, 19}, {}},            // same rank takes the pile
      {1, 8, false, false, 0, {}, {8}},
      {0, 21, true, true, 10, {8, 21}, {}},                              // pişti
      {1, kJackSinek, false, false, 0, {}, {kJackSinek}},                // a jack on an empty pile stays
      {0, kJackKaro, true, true, 22, {kJackSinek, kJackKaro}, {}},       // jack on jack: 20 + both jacks
      {1, 9, false, false, 0, {}, {9}},
      {0, kJackKupa, true, false, 1, {9, kJackKupa}, {}},                // jack on one card: no pişti
      {1, kTenSinek, false, false, 0, {}, {kTenSinek}},
      {0, kTwoSinek, false, false, 0, {}, {kTenSinek, kTwoSinek}},
      {1, kJackMaca, true, false, 3, {kTenSinek, kTwoSinek, kJackMaca}, {}},  // jack takes a pile
      {0, kTenKaro, false, false, 0, {}, {kTenKaro}},
      {1, kTenKupa, true, true, 13, {kTenKaro, kTenKupa}, {}},           // pişti with the ten of Karo
  };
  // Totals kept by the test itself, to be matched against both the result and the game. After the
  // twelve throws seat 0 has 1 + 10 + 22 + 1 = 34 points and seat 1 has 3 + 13 = 16.
  std::array<int, 2> points{};
  std::array<int, 2> capturedCounts{};
  for (const Step& step : steps) {
    SCOPED_TRACE("card " + std::to_string(step.card));
    ASSERT_EQ(game.Turn(), step.seat);
    const ThrowResult result = game.Throw(step.seat, step.card);
    ASSERT_TRUE(result.accepted) << result.error;
    EXPECT_EQ(result.seat, step.seat);
    EXPECT_EQ(result.collect, step.collect);
    EXPECT_EQ(result.pisti, step.pisti);
    EXPECT_EQ(result.earned, step.earned);
    EXPECT_EQ(result.captured, step.captured);
    EXPECT_EQ(game.Pile(), step.pileAfter);
    points[step.seat] += step.earned;
    capturedCounts[step.seat] += static_cast<int>(step.captured.size());
    EXPECT_EQ(result.points, points);
    EXPECT_EQ(result.capturedCounts, capturedCounts);
    EXPECT_EQ(game.Points(step.seat), points[step.seat]);
    EXPECT_EQ(game.CapturedCount(step.seat), capturedCounts[step.seat]);
    // Checked on captures only, because a throw that takes nothing leaves the last capturer as it
    // was.
    if (step.collect) {
      EXPECT_EQ(game.LastCapturer(), step.seat);
    }
    // The turn passes after a capture too; taking the pile earns no second throw.
    EXPECT_EQ(game.Turn(), 1 - step.seat);
    EXPECT_EQ(result.handsDealt, step.card == kTenSinek);  // the eighth throw empties both hands
  }
  // Each seat has thrown two of its four cards from the second deal.
  EXPECT_EQ(game.Hand(0), (std::vector<int>{3, 7}));
  EXPECT_EQ(game.Hand(1), (std::vector<int>{12, 13}));
}

TEST(PistiGame, RefusedThrowsChangeNothing) {
  Game game(151, 3);
  const int inSeat0 = game.Hand(0).front();
  const int inSeat1 = game.Hand(1).front();
  const int onPile = game.Pile().back();
  struct Case { int seat; int card; std::string error; };
  // The turn is checked before the card: seat 1 is told "not your turn" although it holds the
  // card, and seats -1 and 2 get the same answer. For seat 0 a card held elsewhere and a number
  // that is no card are refused alike.
  const Case cases[] = {
      {1, inSeat1, "not your turn"}, {-1, inSeat0, "not your turn"}, {2, inSeat0, "not your turn"},
      {0, inSeat1, "card not in hand"}, {0, onPile, "card not in hand"}, {0, 0, "card not in hand"},
      {0, 99, "card not in hand"}, {0, -5, "card not in hand"}};
  const auto hand0 = game.Hand(0), hand1 = game.Hand(1), pile = game.Pile();
  for (const Case& c : cases) {
    const ThrowResult result = game.Throw(c.seat, c.card);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.error, c.error) << "seat " << c.seat << " card " << c.card;
  }
  EXPECT_EQ(game.Hand(0), hand0);
  EXPECT_EQ(game.Hand(1), hand1);
  EXPECT_EQ(game.Pile(), pile);
  EXPECT_EQ(game.Turn(), 0);
  // 52 cards less four on the pile and eight in the hands.
  EXPECT_EQ(game.DeckCount(), 40);
  EXPECT_TRUE(game.Throw(0, inSeat0).accepted);
  // The card is really in seat 0's hand, so only the turn can be the reason for refusing it.
  EXPECT_FALSE(game.Throw(0, game.Hand(0).front()).accepted);  // the turn has passed

  ASSERT_TRUE(PistiDecks::PlayToTheEnd(game));
  const int points0 = game.Points(0), points1 = game.Points(1);
  for (int seat : {0, 1}) {
    // Both seats get "match over", whoever's turn it would be and although the hands are empty, so
    // this check comes before the other two.
    const ThrowResult result = game.Throw(seat, 5);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(result.error, "match over");
  }
  EXPECT_EQ(game.Points(0), points0);
  EXPECT_EQ(game.Points(1), points1);
}

TEST(PistiGame, JackOnTopOfTheDealGoesBackIntoTheDeck) {
  struct Case { std::vector<int> prefix; std::vector<int> firstPile; };
  // In the first case 11 would lie on top, so it goes back and 7 takes its place. In the second 11
  // and then 24 go back before 7 stays. Only the top card is replaced, which is why 37 and 50
  // remain in the third.
  const Case cases[] = {
      {{3, 4, 5, kJackSinek, 7}, {3, 4, 5, 7}},
      {{3, 4, 5, kJackSinek, kJackKaro, 7}, {3, 4, 5, 7}},  // the next card is a jack too
      {{kJackKupa, 4, kJackMaca, kJackSinek, 8}, {kJackKupa, 4, kJackMaca, 8}},  // face down jacks stay
  };
  for (const Case& c : cases) {
    // The pile and the counts must come out the same whatever the seed.
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      Game game(151, seed, 0, DeckStartingWith(c.prefix));
      EXPECT_EQ(game.FirstPile(), c.firstPile);
      EXPECT_EQ(game.Pile(), c.firstPile);
      EXPECT_EQ(game.FaceUpCards(), std::vector<int>{c.firstPile.back()});
      // The returned jacks are in the deck again, so its size is the same as after a deal without
      // one.
      EXPECT_EQ(game.DeckCount(), 40);
      EXPECT_EQ(game.TotalCardCountForClient(), 13);
      EXPECT_EQ(game.Hand(0).size() + game.Hand(1).size(), 8u);
    }
  }
}

TEST(PistiGame, SameSeedDealsTheSameGame) {
  auto play = [](std::uint64_t seed) {
    Game game(101, seed, 1);
    // The first pile is part of the record, so two games differ here even if the bot happened to
    // throw alike.
    std::vector<int> throws = game.FirstPile();
    for (int i = 0; i < 48 * 60 && !game.IsOver(); ++i) {
      const int card = Pisti::ChooseBotCard(game, game.Turn());
      throws.push_back(card);
      game.Throw(game.Turn(), card);
    }
    return throws;
  };
  EXPECT_EQ(play(42), play(42));
  EXPECT_NE(play(42), play(43));
}

// A server restart rebuilds a running game from its saved state: any state of a real game is
// accepted, and the rebuilt game deals the later rounds and plays on exactly as the original.
TEST(PistiGame, GameRebuiltFromItsSavedStateAtAnyThrowPlaysOnAsTheOriginal) {
  for (std::uint64_t seed : {7u, 8u, 9u}) {
    auto play = [seed](bool rebuildEveryThrow) {
      auto game = std::make_unique<Game>(151, seed, static_cast<int>(seed % 2));
      std::vector<int> throws = game->FirstPile();
      for (int i = 0; i < 48 * 60 && !game->IsOver(); ++i) {
        // The new game is built from the saved state before the old one is destroyed, so nothing
        // but what Save returns carries over.
        if (rebuildEveryThrow) game = std::make_unique<Game>(game->Save());
        const int card = Pisti::ChooseBotCard(*game, game->Turn());
        throws.push_back(card);
        const ThrowResult r = game->Throw(game->Turn(), card);
        // A new round's pile shows how the deck was shuffled, so a generator state lost in saving
        // would turn up here.
        if (r.newRoundStarted) throws.insert(throws.end(), game->FirstPile().begin(), game->FirstPile().end());
      }
      // The round number goes in last, because the check on `original.back()` below reads it.
      throws.push_back(game->Points(0));
      throws.push_back(game->Points(1));
      throws.push_back(game->Round());
      return throws;
    };
    const std::vector<int> original = play(false);
    // A match that ended in its first round would never shuffle again, and the comparison would
    // prove nothing about later deals.
    EXPECT_GE(original.back(), 3) << "several rounds, each shuffled by the saved generator";
    EXPECT_EQ(play(true), original) << "seed " << seed;
  }
}

// A whole scripted round: the two jacks in the hands are the only captures, so who takes how
// many cards and points is known in advance.
struct ScriptedRound {
  const char* name;
  int target;
  int seat1JackAt, seat0JackAt;       // throw indices; seat 0 throws the even ones
  std::map<int, int> valued;          // where the valued cards are thrown
  std::array<int, 2> counts;          // cards taken by each seat, last pile included
  int lastPileSize;                   // the cards left for seat 0, the last capturer
  int mostCardsSeat;
  std::array<int, 2> finalPoints;
  bool matchOver;
  std::optional<int> winner;
};

// GoogleTest finds this by argument lookup and prints the case by name instead of as raw bytes.
void PrintTo(const ScriptedRound& round, std::ostream* out) { *out << round.name; }

class PistiRound : public ::testing::TestWithParam<ScriptedRound> {};

TEST_P(PistiRound, EndsWithLastPileMostCardsBonusAndTheTargetRule) {
  const ScriptedRound& s = GetParam();
  std::map<int, int> fixed = s.valued;
  fixed[s.seat1JackAt] = kJackKupa;
  fixed[s.seat0JackAt] = kJackMaca;
  // The other two jacks lie face down in the pile under 3 and 4, so all four are placed and none
  // can turn up among the filler throws.
  const PistiDecks::Round round = MakeRound({kJackSinek, kJackKaro, 3, 4}, fixed);
  // MakeRound returns an empty round when it cannot fill the layout, and the loop below would then
  // index past the end.
  ASSERT_EQ(round.throws.size(), 48u);
  Game game(s.target, 11, 0, round.Deck());
  EXPECT_EQ(game.TotalCardCountForClient(), 13);
  // Follows the deck as a client would: 53 - 13 = 40 at the start, then 8 less for each of the
  // five later deals, which ends at 0.
  int shownDeck = 53 - game.TotalCardCountForClient();  // what the client draws beside the deck
  std::array<int, 2> earned{};
  ThrowResult last;
  for (int i = 0; i < 48; ++i) {
    SCOPED_TRACE("throw " + std::to_string(i));
    // Seat 0 starts and the turn always passes, so the index alone gives the seat.
    const int seat = i % 2;
    last = game.Throw(seat, round.throws[i]);
    ASSERT_TRUE(last.accepted) << last.error;
    earned[seat] += last.earned;
    EXPECT_EQ(last.collect, i == s.seat1JackAt || i == s.seat0JackAt);
    const bool dealEnds = i % 8 == 7;
    // The throw at 47 empties the hands as well, but the deck is used up, so the round ends
    // instead of dealing.
    EXPECT_EQ(last.handsDealt, dealEnds && i != 47);
    if (last.handsDealt) {
      shownDeck -= 8;
      EXPECT_EQ(game.Hand(0).size(), 4u);
      EXPECT_EQ(game.Hand(1).size(), 4u);
    }
    // After the last throw a new round may already be dealt, and DeckCount would speak of that
    // one.
    if (i != 47) {
      EXPECT_EQ(shownDeck, game.DeckCount());
    }
    EXPECT_EQ(last.roundEnded, i == 47);
  }
  EXPECT_EQ(shownDeck, 0);
  EXPECT_EQ(last.lastPileSeat, 0);
  EXPECT_EQ(static_cast<int>(last.lastPile.size()), s.lastPileSize);
  // The result's counts leave out the last pile, so seat 0's share is added here.
  EXPECT_EQ(last.capturedCounts[0] + static_cast<int>(last.lastPile.size()), s.counts[0]);
  EXPECT_EQ(last.capturedCounts[1], s.counts[1]);
  EXPECT_EQ(last.mostCardsSeat, s.mostCardsSeat);
  for (int seat : {0, 1}) {
    // The last pile's points go to seat 0 as the last capturer, and 3 more to the seat with most
    // cards. With equal counts mostCardsSeat is -1 and nobody gets the 3.
    const int expectedEnd = (seat == 0 ? SumPoints(last.lastPile) : 0) + (seat == s.mostCardsSeat ? 3 : 0);
    EXPECT_EQ(last.roundEndPoints[seat], expectedEnd);
    EXPECT_EQ(last.points[seat], earned[seat]);  // the totals sent with the throw, before the round's end
    EXPECT_EQ(game.Points(seat), s.finalPoints[seat]);
    EXPECT_EQ(earned[seat] + last.roundEndPoints[seat], s.finalPoints[seat]);
  }
  EXPECT_EQ(last.matchOver, s.matchOver);
  EXPECT_EQ(game.IsOver(), s.matchOver);
  EXPECT_EQ(last.winnerSeat, s.winner);
  EXPECT_EQ(game.Winner(), s.winner);
  EXPECT_EQ(last.newRoundStarted, !s.matchOver);
  if (s.matchOver) {
    // With no new round to reset them, the game's own counts now include the last pile.
    EXPECT_EQ(game.CapturedCount(0), s.counts[0]);
    EXPECT_EQ(game.CapturedCount(1), s.counts[1]);
    EXPECT_TRUE(game.Pile().empty());
    return;
  }
  // The next round: fresh deal, the other seat starts, totals kept.
  EXPECT_EQ(game.Round(), 2);
  EXPECT_EQ(game.RoundStarter(), 1);
  EXPECT_EQ(game.Turn(), 1);
  EXPECT_EQ(game.TotalCardCountForClient(), 13);
  EXPECT_EQ(game.CapturedCount(0), 0);
  EXPECT_EQ(game.CapturedCount(1), 0);
  // No one has captured in the new round yet.
  EXPECT_EQ(game.LastCapturer(), -1);
  EXPECT_FALSE(Pisti::IsJack(game.Pile().back()));
  // Rounds go on until someone has reached the target at a round's end.
  for (int i = 0; i < 48 * 60 && !game.IsOver(); ++i) {
    const int round = game.Round();
    const ThrowResult result = game.Throw(game.Turn(), Pisti::ChooseBotCard(game, game.Turn()));
    ASSERT_TRUE(result.accepted);
    if (result.roundEnded && !result.matchOver) {
      EXPECT_LT(std::max(game.Points(0), game.Points(1)), s.target);
      EXPECT_EQ(game.Round(), round + 1);
      EXPECT_EQ(game.Turn(), game.RoundStarter());
      // The round that just ended has the number `round`: after round 1 seat 1 starts, after round
      // 2 seat 0.
      EXPECT_EQ(game.RoundStarter(), round % 2);  // starters alternate 0, 1, 0, ...
    }
  }
  ASSERT_TRUE(game.IsOver());
  EXPECT_GE(std::max(game.Points(0), game.Points(1)), s.target);
}

// All four aces and the ten of Karo: seat 0's share when it takes the last pile.
const std::map<int, int> kSeat0Valued = {{30, kAceSinek}, {33, kAceKaro}, {36, kAceKupa}, {39, kAceMaca}, {42, kTenKaro}};
// Works on a copy, so the shared map stays unchanged between the cases.
std::map<int, int> With(std::map<int, int> cards, int at, int card) {
  cards[at] = card;
  return cards;
}

// At its jack seat 1 earns 3 in the first case: 11 and 24 from the pile and its own 37. Seat 0
// gets 1 for its jack and 7 + 2 from the last pile. In the other two the two of Sinek at index 4
// goes to seat 1 instead: 3 + 2 + 3 for most cards makes 8, against 1 + 7 for seat 0. Target 8
// ends that in a draw, and target 9 plays on.
INSTANTIATE_TEST_SUITE_P(
    Rounds, PistiRound,
    ::testing::Values(
        // Seat 1 takes 4 + 22 cards, seat 0 three with its jack and the 23 left: equal, no bonus.
        ScriptedRound{"EqualCountsWinnerByPoints", 10, 21, 24, With(kSeat0Valued, 40, kTwoSinek), {26, 26}, 23, -1,
                      {1 + 9, 3}, true, 0},
        // Seat 1 takes 28 cards: the bonus makes 8 each, a draw at target 8.
        ScriptedRound{"MostCardsBonusAndDraw", 8, 23, 26, With(kSeat0Valued, 4, kTwoSinek), {24, 28}, 21, 1,
                      {8, 8}, true, std::nullopt},
        // The same round below the target: the match goes on.
        ScriptedRound{"BelowTargetDealsNextRound", 9, 23, 26, With(kSeat0Valued, 4, kTwoSinek), {24, 28}, 21, 1,
                      {8, 8}, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Many bot-played games to the end, checking the invariants of every throw.
TEST(PistiGame, BotGamesKeepEveryInvariantToTheEnd) {
  const int targets[] = {1, 51, 101, 151};
  // Set when a kind of round end turns up, and checked after the last seed.
  bool sawTie = false, sawMajority = false, sawLastPile = false, sawNewRound = false;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const int target = targets[seed % 4];
    Game game(target, seed, static_cast<int>(seed % 2));
    // Adds up what the results report, throw by throw and round by round, to be compared with the
    // game's totals at the end.
    std::array<int, 2> sum{};
    int throws = 0;
    while (!game.IsOver() && throws < 48 * 60) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " throw " + std::to_string(throws));
      const int seat = game.Turn();
      const int card = Pisti::ChooseBotCard(game, seat);
      const auto& hand = game.Hand(seat);
      ASSERT_NE(std::find(hand.begin(), hand.end(), card), hand.end()) << "the bot threw a card it does not hold";
      // Copied, because Throw changes the pile; `hand` is only a reference and is not used after
      // the throw.
      std::vector<int> pileBefore = game.Pile();
      const int capturerBefore = game.LastCapturer();
      const std::array<int, 2> pointsBefore = {game.Points(0), game.Points(1)};
      const int roundStarter = game.RoundStarter();

      const ThrowResult r = game.Throw(seat, card);
      ++throws;
      ASSERT_TRUE(r.accepted) << r.error;
      sum[seat] += r.earned;
      // These points include the throw but not the round-end points, even on a round's last throw.
      EXPECT_EQ(r.points[seat], pointsBefore[seat] + r.earned);
      EXPECT_EQ(r.points[1 - seat], pointsBefore[1 - seat]);
      if (r.collect) {
        pileBefore.push_back(card);
        EXPECT_EQ(r.captured, pileBefore);
        EXPECT_EQ(r.earned, SumPoints(r.captured) + (r.pisti ? (Pisti::IsJack(card) ? 20 : 10) : 0));
        // Two captured cards are not enough: a jack on a lone card of another rank takes it
        // without the pişti bonus.
        EXPECT_EQ(r.pisti, r.captured.size() == 2 && Protocol::CardRank(r.captured.front()) == Protocol::CardRank(card));
      } else {
        EXPECT_EQ(r.earned, 0);
        EXPECT_TRUE(r.captured.empty());
        EXPECT_FALSE(r.pisti);
      }

      if (r.roundEnded) {
        sum[0] += r.roundEndPoints[0];
        sum[1] += r.roundEndPoints[1];
        // Adding the last pile to its taker must account for the whole deck, which is what the sum
        // of 52 checks.
        std::array<int, 2> counts = r.capturedCounts;
        if (!r.lastPile.empty()) {
          sawLastPile = true;
          EXPECT_EQ(r.lastPileSeat, r.collect ? seat : capturerBefore);
          counts[r.lastPileSeat] += static_cast<int>(r.lastPile.size());
        } else {
          // Nothing is left over when the round's last throw captured, so no seat is named.
          EXPECT_EQ(r.lastPileSeat, -1);
        }
        EXPECT_EQ(counts[0] + counts[1], 52);
        const int most = counts[0] == counts[1] ? -1 : (counts[0] > counts[1] ? 0 : 1);
        (most == -1 ? sawTie : sawMajority) = true;
        EXPECT_EQ(r.mostCardsSeat, most);
        for (int s : {0, 1}) {
          EXPECT_EQ(r.roundEndPoints[s], (s == r.lastPileSeat ? SumPoints(r.lastPile) : 0) + (s == most ? 3 : 0));
          EXPECT_EQ(game.Points(s), r.points[s] + r.roundEndPoints[s]);
        }
        // Only a round's end is measured against the target. In mid-round a seat may pass it and
        // the match still goes on, as the other branch checks.
        const bool reached = std::max(game.Points(0), game.Points(1)) >= target;
        EXPECT_EQ(r.matchOver, reached);
        EXPECT_EQ(r.newRoundStarted, !reached);
        if (reached) {
          // Equal totals at or above the target are a draw: the match is over with no winner.
          const std::optional<int> winner =
              game.Points(0) == game.Points(1) ? std::nullopt : std::optional<int>(game.Points(0) > game.Points(1) ? 0 : 1);
          EXPECT_EQ(r.winnerSeat, winner);
          EXPECT_EQ(game.Winner(), winner);
        } else {
          sawNewRound = true;
          EXPECT_EQ(game.RoundStarter(), 1 - roundStarter);
          EXPECT_EQ(game.Turn(), game.RoundStarter());
          EXPECT_EQ(game.Pile(), game.FirstPile());
          EXPECT_FALSE(Pisti::IsJack(game.Pile().back()));
          EXPECT_EQ(game.TotalCardCountForClient(), 13);
        }
      } else {
        EXPECT_FALSE(r.matchOver);
        EXPECT_EQ(game.Points(seat), r.points[seat]);
      }

      // Every card is in exactly one place.
      EXPECT_EQ(game.TotalCardCountForClient(), 53 - game.DeckCount());
      // The set drops duplicates, so an equal size proves that no card lies in two of these
      // places.
      std::set<int> visible(game.Pile().begin(), game.Pile().end());
      for (int s : {0, 1}) visible.insert(game.Hand(s).begin(), game.Hand(s).end());
      const std::size_t placed = game.Pile().size() + game.Hand(0).size() + game.Hand(1).size();
      EXPECT_EQ(visible.size(), placed);
      // After a deal this is 4 + 8 + 40 + 0; once a match is over, all 52 are in the captured
      // counts.
      EXPECT_EQ(static_cast<int>(placed) + game.DeckCount() + game.CapturedCount(0) + game.CapturedCount(1), 52);
      // Stops at the first bad throw, since the later ones would mostly repeat the same failure.
      if (HasFailure()) return;
    }
    ASSERT_TRUE(game.IsOver()) << "seed " << seed << " never ended";
    EXPECT_EQ(game.Points(0), sum[0]);
    EXPECT_EQ(game.Points(1), sum[1]);
  }
  // The seeds reach every kind of round end.
  EXPECT_TRUE(sawTie && sawMajority && sawLastPile && sawNewRound);
}

}  // namespace
