/*
 * Feeds JSON texts to the static Read of the match message classes and checks the values their
 * getters return. Read gives back an optional-like result: empty when the text is no readable JSON
 * object, otherwise a message in which an absent or unusable field holds its default. Happy-path
 * tests send full messages, and others pin down single rules such as table numbering, name
 * cleaning and card list limits. The last test sends broken and wrongly typed texts to three of
 * the classes. No server, loop or shared state is involved, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "net/BotGameResponse.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/MessageReader.h"
#include "net/NextMoveResponse.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"

namespace {

TEST(CreateGameResponse, ReadsEveryKey) {
  auto r = CreateGameResponse::Read(R"({
    "is_your_turn": true, "opponent_card_count": 4, "is_reconnect": true, "my_points": 3,
    "opponent_points": 7, "game_point": 51, "opponent_chips": 2500, "my_chips": "12000",
    "opponent_name": "Ayşe", "my_name": "Ali", "game_type": "friend", "opponent_id": "u1x",
    "game_prize": 1000, "my_profile_url": "http://p/me", "opponent_profile_url": "http://p/op",
    "match_id": "m-1", "total_card_count": 40, "table_id": 3, "your_total_card": 6,
    "opponent_total_card": 2, "player_hand": [1, 14, 27, 52], "first_pile": [0, 0, 0, 13]})");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->IsMyTurn());
  EXPECT_EQ(r->GetOpponentCardCount(), 4);
  EXPECT_TRUE(r->IsReconnect());
  EXPECT_EQ(r->MyPoints(), 3);
  EXPECT_EQ(r->OpponentPoints(), 7);
  EXPECT_EQ(r->GamePoint(), 51);
  // Chip amounts come out as text whichever way they are sent: here the number 2500, in the next
  // check the string "12000".
  EXPECT_EQ(r->OpponentChips(), "2500");
  EXPECT_EQ(r->MyChips(), "12000");
  EXPECT_EQ(r->OpponentName(), "Ayşe");
  EXPECT_EQ(r->MyName(), "Ali");
  EXPECT_EQ(r->GameType(), "friend");
  EXPECT_EQ(r->OpponentId(), "u1x");
  EXPECT_EQ(r->GamePrize(), 1000);
  EXPECT_EQ(r->MyProfileUrl(), "http://p/me");
  EXPECT_EQ(r->OpponentProfileUrl(), "http://p/op");
  EXPECT_EQ(r->MatchId(), "m-1");
  EXPECT_EQ(r->TotalCardCount(), 40);
  // The message counts tables from one and the getter from zero, so the 3 sent above is read as 2.
  EXPECT_EQ(r->TableId(), 2);
  EXPECT_EQ(r->MyCollectCardCount(), 6);
  EXPECT_EQ(r->OpponentCollectCardCount(), 2);
  EXPECT_EQ(r->GetCardList(), (std::vector<int>{1, 14, 27, 52}));
  EXPECT_EQ(r->GetPileList(), (std::vector<int>{0, 0, 0, 13}));
  // Opponent name, chips and picture were all sent, yet without "bot_name" no bot model is built.
  EXPECT_FALSE(r->BotModel());
}

TEST(CreateGameResponse, TableIdCountsFromZeroAndIsMinusOneWhenAbsent) {
  EXPECT_EQ(CreateGameResponse::Read(R"({"table_id": 1})")->TableId(), 0);
  EXPECT_EQ(CreateGameResponse::Read(R"({})")->TableId(), -1);
  // A table id that is no number gives the same -1 as an absent one, so callers need only one
  // check before using it as an index.
  EXPECT_EQ(CreateGameResponse::Read(R"({"table_id": "x"})")->TableId(), -1);
}

TEST(CreateGameResponse, EmptyObjectReadsDefaults) {
  auto r = CreateGameResponse::Read("{}");
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->IsMyTurn());
  // The text defaults differ: absent chips read as "0", which still parses as an amount, while an
  // absent name reads as an empty string.
  EXPECT_EQ(r->MyChips(), "0");
  EXPECT_EQ(r->MyName(), "");
  EXPECT_EQ(r->MyCollectCardCount(), 0);
  EXPECT_TRUE(r->GetCardList().empty());
}

TEST(CreateGameResponse, BotModelOnlyWithBotName) {
  // "bot_chip" alone does not make a bot; the name is the key that decides.
  auto withoutName = CreateGameResponse::Read(R"({"opponent_id": "me1", "bot_chip": 500})");
  EXPECT_FALSE(withoutName->BotModel());

  auto withName = CreateGameResponse::Read(R"({"bot_name": "Mehmet\u0007", "bot_chip": 500,
      "bot_win_count": "3", "bot_lose_count": 4, "bot_total_count": 7, "opponent_profile_url": "http://p/b"})");
  ASSERT_TRUE(withName->BotModel());
  const BotModel& bot = *withName->BotModel();
  EXPECT_EQ(bot.Username(), "Mehmet");
  EXPECT_EQ(bot.Chip(), "500");
  EXPECT_EQ(bot.WinCount(), "3");
  EXPECT_EQ(bot.LoseCount(), "4");
  EXPECT_EQ(bot.TotalCount(), "7");
  // The bot's picture is taken from the ordinary "opponent_profile_url".
  EXPECT_EQ(bot.ImageUrl(), "http://p/b");
}

TEST(CreateGameResponse, NamesLoseControlCharacters) {
  // Newline, escape, U+0085, tab and U+007F must go while printable neighbours stay, so "[2J"
  // survives without its escape character. U+0085 takes two bytes in UTF-8, as do letters like "Ç"
  // and "ğ", so cleaning has to work on whole characters; dropping high bytes would damage the
  // second name.
  auto r = CreateGameResponse::Read(R"({"opponent_name": "A\n\u001b[2Jl\u0085i\t", "my_name": "Çağrı\u007f"})");
  EXPECT_EQ(r->OpponentName(), "A[2Jli");
  EXPECT_EQ(r->MyName(), "Çağrı");
}

TEST(CreateGameResponse, CardListsKeepNumbersAsSentAndStopAtADeck) {
  std::string hand = "[";
  // Builds 500 entries running 0 to 59 over and over, each with a trailing comma; the closing
  // piece supplies the last elements so that the array stays valid JSON.
  for (int i = 0; i < 500; ++i) hand += std::to_string(i % 60) + ",";
  hand += R"("x", 99])";
  auto r = CreateGameResponse::Read(R"({"player_hand": )" + hand + R"(, "first_pile": [-3, 53, "17", null, 1.5]})");
  ASSERT_TRUE(r);
  // An overlong list is cut at the limit and the message is still accepted.
  EXPECT_EQ(r->GetCardList().size(), MessageReader::kMaxCards);
  // Card numbers are not checked against a deck's range, so -3 and 53 pass through. The string
  // "17" is converted, null becomes 0 and 1.5 loses its fraction.
  EXPECT_EQ(r->GetPileList(), (std::vector<int>{-3, 53, 17, 0, 1}));
}

TEST(ThrownCardResponse, FlagsFollowNonNullValues) {
  struct Case {
    const char* text;
    bool pisti;
    bool collect;
  };
  // A key holding null counts the same as no key. The last row shows that a collect does not imply
  // the other flag.
  const Case cases[] = {
      {R"({})", false, false},
      {R"({"whose_pisti": null, "whose_collect": null})", false, false},
      {R"({"whose_pisti": "u1", "whose_collect": "u1"})", true, true},
      {R"({"whose_collect": "u2"})", false, true},
  };
  for (const Case& c : cases) {
    auto r = ThrownCardResponse::Read(c.text);
    ASSERT_TRUE(r) << c.text;
    EXPECT_EQ(r->isPisti(), c.pisti) << c.text;
    EXPECT_EQ(r->isCollect(), c.collect) << c.text;
  }
  EXPECT_EQ(ThrownCardResponse::Read(R"({"whose_pisti": "u1"})")->getWhosePisti(), "u1");
}

TEST(ThrownCardResponse, ReadsThrowAndCollectCountsMinusOneWhenAbsent) {
  auto r = ThrownCardResponse::Read(R"({"thrown_user": "u1", "thrown_card": 17, "other_point": 2,
      "player_point": 10, "thrown_card_point": 3, "your_total_card": 5})");
  EXPECT_EQ(r->getPlayerId(), "u1");
  EXPECT_EQ(r->getCardNo(), 17);
  EXPECT_EQ(r->OtherPoints(), 2);
  EXPECT_EQ(r->getPoints(), 10);
  EXPECT_EQ(r->ThrownCardPoint(), 3);
  EXPECT_EQ(r->MyCollectCardCount(), 5);
  // Here an absent count is -1, which keeps "not sent" apart from a real zero; CreateGameResponse
  // reads the same absence as 0.
  EXPECT_EQ(r->OpponentCollectCardCount(), -1);
  EXPECT_EQ(ThrownCardResponse::Read("{}")->MyCollectCardCount(), -1);
}

TEST(MatchMessages, SmallMessagesReadTheirKeys) {
  auto next = CreateNextRoundResponse::Read(
      R"({"is_your_turn": true, "opponent_card_count": 4, "total_card_count": 44, "player_hand": [1,2,3,4], "first_pile": [5,6,7,8]})");
  EXPECT_TRUE(next->IsMyTurn());
  EXPECT_EQ(next->GetOpponentCardCount(), 4);
  EXPECT_EQ(next->TotalCardCount(), 44);
  EXPECT_EQ(next->GetCardList(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(next->GetPileList(), (std::vector<int>{5, 6, 7, 8}));

  auto move = NextMoveResponse::Read(R"({"player_hand": [9, 10], "opponent_card_count": 2})");
  EXPECT_EQ(move->getCardList(), (std::vector<int>{9, 10}));
  EXPECT_EQ(move->getOpponentCardCount(), 2);

  // This message carries the hand under "correct_hand", where the others use "player_hand".
  auto wrong = WrongThrowResponse::Read(R"({"correct_hand": [11], "is_your_turn": true})");
  EXPECT_EQ(wrong->GetCardList(), (std::vector<int>{11}));
  EXPECT_TRUE(wrong->IsMyTurn());

  EXPECT_EQ(EndGameResponse::Read(R"({"winner": "u9"})")->getWinnerId(), "u9");
  // A null winner reads as an empty id, so callers test for an empty string and need no separate
  // null case.
  EXPECT_EQ(EndGameResponse::Read(R"({"winner": null})")->getWinnerId(), "");
  EXPECT_EQ(BotGameResponse::Read(R"({"bot_match": "b-7"})")->MatchId(), "b-7");
}

// Texts that cannot be read at all are refused; everything readable reads with defaults.
TEST(MatchMessages, HostileTextsNeverThrow) {
  // Covers empty and cut-off text, valid JSON that is no object, invalid UTF-8 bytes, and 100000
  // open brackets, which must be refused without exhausting the stack.
  const std::string unreadable[] = {"", "{", "[1,2]", "\"text\"", "42", "null", "{\"a\":}", "\xff\xfe{}",
                                    "{\"opponent_name\": \"\xc3\x28\"}", std::string(100000, '[')};
  for (const auto& text : unreadable) {
    // Only the first 20 characters are printed on failure, because one of the texts is 100000
    // long.
    EXPECT_FALSE(CreateGameResponse::Read(text)) << text.substr(0, 20);
    EXPECT_FALSE(ThrownCardResponse::Read(text));
    EXPECT_FALSE(EndGameResponse::Read(text));
  }
  // Each bad field falls back on its own and the message is still read. The numbers are picked at
  // the edges: -2147483649 is one below the smallest 32-bit int, 2147483648 one above the largest,
  // and 18446744073709551615 the largest unsigned 64-bit value.
  const std::string wrongTypes[] = {
      R"({"is_your_turn": "yes", "opponent_card_count": [], "table_id": {}, "player_hand": "1,2",
          "my_chips": 1e300, "game_prize": -1e300, "opponent_chips": 18446744073709551615,
          "my_points": 99999999999, "thrown_card": -2147483649, "bot_name": 5, "winner": {"a": 1}})",
      R"({"player_hand": [1e300, -1e300, 18446744073709551615, 2147483648, [1], {"a": 2}]})",
  };
  // The same text goes to three classes, since each picks out its own keys and ignores the rest.
  // The second text has no "table_id", so its -1 comes from absence and the first one's from a
  // wrong type.
  for (const auto& text : wrongTypes) {
    auto game = CreateGameResponse::Read(text);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->TableId(), -1);
    EXPECT_EQ(game->MyPoints(), 0);
    // Elements that do not fit an int, or are no numbers, must read as 0 and not as a wrapped
    // value. An empty list passes this loop too.
    for (int card : game->GetCardList()) EXPECT_EQ(card, 0);
    EXPECT_EQ(ThrownCardResponse::Read(text)->getCardNo(), 0);
    EXPECT_EQ(EndGameResponse::Read(text)->getWinnerId(), "");
  }
}

}  // namespace
