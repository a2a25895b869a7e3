// Getting into a match: searches paired by room and target, quitting, open tables, friend
// tables and rematches, and the rules that keep players out of matches that are not theirs.
#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;
namespace Op = Protocol::OpCode;

// Plays through the ways into a match with scripted clients and checks the ids, error codes,
// messages and chip balances that result. The RPCs for searches and tables answer with a match id;
// the players then join that id, and the start message is looked for once the second one is in.
// The tests step the fixture's clock themselves, so the wait for a bot offer passes at once.
// Balances start at 5000 chips, which is why an unchanged 5000 shows that no stake was taken.
class Matchmaking : public ServerFixture {
 protected:
  // Gives 0 when the answer carries no error, so a comparison with 0 tells refusal from success.
  // The answer must be a JSON object, since value() throws on other JSON types.
  int ErrorCode(const json& answer) { return answer.value("error", json::object()).value("code", 0); }
};

TEST_F(Matchmaking, SearchesPairOnlyWithTheSameRoomAndTarget) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  const std::string first = RpcPayload(a, "findcommon", {{"id", "0"}, {"point", "21"}});
  // b differs from a in the target and c differs in the room, so each one breaks just one half of
  // the pairing key.
  EXPECT_NE(RpcPayload(b, "findcommon", {{"id", "0"}, {"point", "51"}}), first);
  EXPECT_NE(RpcPayload(c, "findcommon", {{"id", "1"}, {"point", "21"}}), first);
  Player d = NewPlayer("device-dddddddd");
  // d matches a in both room and target and is answered with the id a already holds, although a
  // has not joined it yet.
  EXPECT_EQ(RpcPayload(d, "findcommon", {{"id", "0"}, {"point", "21"}}), first);
  // Numbers as JSON numbers work as well as decimal texts.
  Player e = NewPlayer("device-eeeeeeee");
  EXPECT_EQ(RpcPayload(e, "findcommon", {{"id", 1}, {"point", 21}}), RpcPayload(c, "findcommon", {{"id", "1"}, {"point", "21"}}));
}

TEST_F(Matchmaking, PairedSearchersPlayEachOtherNotABot) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const std::string id = PairedMatch(a, b);
  // The bot tests in this class get their offer after 6.1 s, so 7 s is past the moment at which
  // one would have come.
  clock.Advance(7);
  EXPECT_TRUE(a.peer->MatchData(Op::kBotMatchReady).empty());
  ASSERT_EQ(a.peer->MatchData(Op::kMatchStart).size(), 1u);
  EXPECT_EQ(a.peer->MatchData(Op::kMatchStart)[0]["opponent_id"], b.userId);
}

TEST_F(Matchmaking, QuitEndsTheSearchAndNobodyIsPairedWithTheQuitter) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const std::string id = RpcPayload(a, "findcommon", {{"id", "0"}, {"point", "21"}});
  Join(a, id);
  MatchData(a, id, Op::kQuit, {{"quit", true}});
  clock.Advance(10);
  EXPECT_TRUE(a.peer->MatchData(Op::kBotMatchReady).empty()) << "a quit search gets no bot";
  // b asks for the same room and target as a did, so only the quit can account for the different
  // id.
  EXPECT_NE(RpcPayload(b, "findcommon", {{"id", "0"}, {"point", "21"}}), id);
  EXPECT_EQ(Chips(a), 5000);
}

TEST_F(Matchmaking, SearcherLeftAloneKeepsLookingWhenThePartnerDrops) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const std::string id = RpcPayload(a, "findcommon", {{"id", "0"}, {"point", "21"}});
  Join(a, id);
  // b is given a's id here, which fills the pair before b has joined. The drop must free that
  // place again, or c would be sent to another match below.
  EXPECT_EQ(RpcPayload(b, "findcommon", {{"id", "0"}, {"point", "21"}}), id);
  Drop(b);  // before joining
  Player c = NewPlayer("device-cccccccc");
  EXPECT_EQ(RpcPayload(c, "findcommon", {{"id", "0"}, {"point", "21"}}), id);
  Join(c, id);
  ASSERT_EQ(a.peer->MatchData(Op::kMatchStart).size(), 1u);
  EXPECT_EQ(a.peer->MatchData(Op::kMatchStart)[0]["opponent_id"], c.userId);
  // b was paired but never joined, so the match between a and c must not have cost b anything.
  EXPECT_EQ(Chips(b), 5000);
}

TEST_F(Matchmaking, SearchPayloadsAreChecked) {
  Player a = NewPlayer("device-aaaaaaaa");
  // nlohmann::json turns a braced list of pairs that begin with a string into an object, so each
  // row is one payload. The rows cover missing fields, a room or target that is not offered, and
  // ids that are no plain integer: hexadecimal text, a fraction, a number too large for 64 bits
  // and an array.
  const json bad[] = {json::object(),
                      {{"id", "0"}},
                      {{"id", "9"}, {"point", "21"}},
                      {{"id", "-1"}, {"point", "21"}},
                      {{"id", "0"}, {"point", "22"}},
                      {{"id", "0x1"}, {"point", "21"}},
                      {{"id", 0.5}, {"point", "21"}},
                      {{"id", "99999999999999999999"}, {"point", "21"}},
                      {{"id", json::array()}, {"point", "21"}}};
  for (const auto& payload : bad) EXPECT_EQ(ErrorCode(Rpc(a, "findcommon", payload)), 3) << payload.dump();
  // A call with no payload at all must get the same code as a malformed one.
  EXPECT_EQ(ErrorCode(Rpc(a, "findcommon")), 3);
}

TEST_F(Matchmaking, StakeIsCheckedAgainstTheBalance) {
  Player a = NewPlayer("device-aaaaaaaa");
  // 5000 chips: the 10000 room is out of reach, 1000 is fine.
  EXPECT_EQ(ErrorCode(Rpc(a, "findcommon", {{"id", "2"}, {"point", "21"}})), 9);
  // For a table of one's own the bet is what counts against the balance: room 1 is affordable, as
  // the next line shows, but 6000 is more than 5000.
  EXPECT_EQ(ErrorCode(Rpc(a, "create_match", {{"id", "1"}, {"bet", "6000"}, {"point", "51"}})), 9);
  EXPECT_TRUE(Rpc(a, "findcommon", {{"id", "1"}, {"point", "21"}}).contains("rpc"));
}

TEST_F(Matchmaking, OpenTableIsListedWithItsLabelAndStartsAsALobbyMatch) {
  Player owner = NewPlayer("device-aaaaaaaa"), guest = NewPlayer("device-bbbbbbbb");
  const std::string id = RpcPayload(owner, "create_match", {{"id", "1"}, {"bet", "1500"}, {"point", "51"}});
  Join(owner, id);
  auto own = json::parse(RpcPayload(owner, "list_match", {{"id", 1}}));
  EXPECT_TRUE(own["matches"].empty()) << "the owner's own table is not offered to the owner";
  auto list = json::parse(RpcPayload(guest, "list_match", {{"id", 1}}));
  ASSERT_EQ(list["matches"].size(), 1u);
  EXPECT_EQ(list["matches"][0]["match_id"], id);
  // The label is JSON text inside a JSON string, so it needs a second parse.
  auto label = json::parse(list["matches"][0]["label"].get<std::string>());
  EXPECT_EQ(label["bet"], 1500);
  EXPECT_EQ(label["chip"], 5000);
  EXPECT_EQ(label["point"], 51);
  EXPECT_TRUE(label.contains("name"));
  EXPECT_TRUE(label.contains("pp"));
  // The waiting table belongs to room 1, so a listing of room 0 must leave it out.
  EXPECT_TRUE(json::parse(RpcPayload(guest, "list_match", {{"id", 0}}))["matches"].empty());

  // The guest joins from the list without metadata, as the client does.
  auto joined = Send(guest, {{"match_join", {{"match_id", id}}}});
  ASSERT_TRUE(joined.contains("match")) << joined.dump();
  // The presences in the join answer hold the owner who was already there, not the guest who is
  // joining.
  EXPECT_EQ(joined["match"]["presences"].size(), 1u);
  auto start = guest.peer->MatchData(Op::kMatchStart);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["game_type"], "lobby");
  EXPECT_EQ(start[0]["game_prize"], 1500);
  // The stake is the table's own bet, taken from both sides at the start: 5000 - 1500 = 3500.
  EXPECT_EQ(Chips(owner), 3500);
  EXPECT_EQ(Chips(guest), 3500);
  // Once started, the table must vanish from the list, or others would be offered a seat that is
  // taken.
  EXPECT_TRUE(json::parse(RpcPayload(guest, "list_match", {{"id", 1}}))["matches"].empty());
}

TEST_F(Matchmaking, TableStakeMustLieInTheRoom) {
  Player a = NewPlayer("device-aaaaaaaa");
  struct Case {
    json payload;
    bool ok;
  };
  // Both limits of room 0 are inclusive: 100 and 1000 pass, 99 and 1001 do not. The last row has a
  // bet within the limits and fails on its target of 50. Every bet is well below the 5000 chips
  // held, so the balance cannot be the cause of a refusal.
  const Case cases[] = {{{{"id", "0"}, {"bet", "100"}, {"point", "51"}}, true},
                        {{{"id", "0"}, {"bet", "1000"}, {"point", "21"}}, true},
                        {{{"id", "0"}, {"bet", "99"}, {"point", "51"}}, false},
                        {{{"id", "0"}, {"bet", "1001"}, {"point", "51"}}, false},
                        {{{"id", "0"}, {"bet", "-100"}, {"point", "51"}}, false},
                        {{{"id", "0"}, {"bet", "500"}, {"point", "50"}}, false}};
  for (const auto& c : cases) EXPECT_EQ(Rpc(a, "create_match", c.payload).contains("rpc"), c.ok) << c.payload.dump();
}

TEST_F(Matchmaking, QuitClosesTheWaitingTable) {
  Player owner = NewPlayer("device-aaaaaaaa"), guest = NewPlayer("device-bbbbbbbb");
  const std::string id = RpcPayload(owner, "create_match", {{"id", "0"}, {"bet", "100"}, {"point", "51"}});
  Join(owner, id);
  MatchData(owner, id, Op::kQuit, {{"quit", true}});
  // Any error will do here; the point is that the id handed out earlier no longer lets anyone in.
  EXPECT_NE(ErrorCode(Join(guest, id)), 0);
  EXPECT_EQ(Chips(owner), 5000);
}

// Leaving (opcode 4) a match that never started ends it for the leaver with the opcode 4 the
// client waits for: no winner, no stake taken, the table gone. A searched match and an own
// table are both waiting matches.
TEST_F(Matchmaking, LeavingAWaitingMatchAnswersMatchOverAndTakesNoStake) {
  struct Case {
    const char* rpc;
    json payload;
  };
  const Case cases[] = {{"create_match", {{"id", "0"}, {"bet", "100"}, {"point", "51"}}},
                        {"findcommon", {{"id", "0"}, {"point", "51"}}}};
  int device = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpc);
    // The counter gives each case new device names, so neither the balance nor the messages of the
    // first case can leak into the second.
    Player owner = NewPlayer("device-leaver-" + std::to_string(++device));
    Player guest = NewPlayer("device-guest-" + std::to_string(device));
    const std::string id = RpcPayload(owner, c.rpc, c.payload);
    Join(owner, id);
    MatchData(owner, id, Op::kLeave, {{"leave_game", true}});
    // Exactly one answer is expected, and it must come without the clock moving.
    const auto over = owner.peer->MatchData(Op::kMatchOver);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_FALSE(over[0].contains("winner"));
    EXPECT_EQ(Chips(owner), 5000);
    EXPECT_NE(ErrorCode(Join(guest, id)), 0);
    // Nothing runs on: no bot match is offered later, no second answer comes.
    clock.Advance(120);
    EXPECT_TRUE(owner.peer->MatchData(Op::kBotMatchReady).empty());
    EXPECT_EQ(owner.peer->MatchData(Op::kMatchOver).size(), 1u);
    EXPECT_EQ(Chips(owner), 5000);
  }
}

TEST_F(Matchmaking, FriendTableTakesFriendsAndTheNamedPlayerOnly) {
  Player owner = NewPlayer("device-aaaaaaaa"), buddy = NewPlayer("device-bbbbbbbb"),
         stranger = NewPlayer("device-cccccccc");
  Send(owner, {{"friends_add", {{"ids", {buddy.userId}}}}});
  Send(buddy, {{"friends_add", {{"ids", {owner.userId}}}}});
  // Checked before the table is opened, because without the friendship the refusals below would
  // prove nothing about friends being let in.
  ASSERT_TRUE(core->friends.AreFriends(owner.userId, buddy.userId));

  // The owner names itself: its own table, waiting.
  const std::string table = RpcPayload(owner, "playWithFriend", {{"id", "0"}, {"uid", owner.userId}});
  Join(owner, table);
  // A stranger asking for the owner's table gets a table of its own instead.
  const std::string strangers = RpcPayload(stranger, "playWithFriend", {{"id", "0"}, {"uid", owner.userId}});
  EXPECT_NE(strangers, table);
  // Nor may the stranger walk in by id.
  Player intruder = NewPlayer("device-eeeeeeee");
  // A fresh player is used because the stranger already has a table of its own. Code 7 refuses a
  // player a match that does exist; an unknown id gets 5.
  EXPECT_EQ(ErrorCode(Join(intruder, table)), 7);
  // The friend is seated at the owner's table and the match starts as a friend match.
  EXPECT_EQ(RpcPayload(buddy, "playWithFriend", {{"id", "0"}, {"uid", owner.userId}}), table);
  auto joined = Join(buddy, table);
  ASSERT_TRUE(joined.contains("match"));
  EXPECT_EQ(joined["match"]["presences"].size(), 1u) << "the owner is there";
  auto start = buddy.peer->MatchData(Op::kMatchStart);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["game_type"], "friend");
}

TEST_F(Matchmaking, RematchIsOpenToTheLastOpponent) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const std::string first = PairedMatch(a, b);
  MatchData(a, first, Op::kLeave, {{"leave_game", true}});
  clock.Advance(0);
  // a names itself, which opens a table of its own, as in the friend table test.
  const std::string rematch = RpcPayload(a, "playWithFriendCommon", {{"id", "0"}, {"uid", a.userId}});
  Join(a, rematch);
  // No friendship is set up in this test, so b can reach the table only as the opponent of the
  // match just ended.
  EXPECT_EQ(RpcPayload(b, "playWithFriend", {{"id", "0"}, {"uid", a.userId}}), rematch);
  Join(b, rematch);
  // The peer keeps the messages it has received, so the start of the first match is counted too:
  // one from PairedMatch and one from the rematch, which is the last.
  ASSERT_EQ(b.peer->MatchData(Op::kMatchStart).size(), 2u);
  EXPECT_EQ(b.peer->MatchData(Op::kMatchStart).back()["game_type"], "friend");
}

TEST_F(Matchmaking, ForgedRequestsChangeNothing) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  const std::string id = PairedMatch(a, b);
  const auto* match = MatchOf(id);
  const int turnSeat = match->Game()->Turn();
  // The card comes from the hand of the seat in turn, so the throw would be a valid move from that
  // seat and only its sender is wrong.
  const int card = match->Game()->Hand(turnSeat).front();
  // With the frame counts taken first, any message the forged requests caused for the seated
  // players would show.
  const std::size_t framesA = a.peer->frames.size(), framesB = b.peer->frames.size();
  // An outsider throws a seated player's card, leaves and quits on their behalf.
  MatchData(c, id, Op::kThrow, {{"thrown_card", card}});
  MatchData(c, id, Op::kLeave, {{"leave_game", true}});
  MatchData(c, id, Op::kQuit, {{"quit", true}});
  EXPECT_EQ(a.peer->frames.size(), framesA);
  EXPECT_EQ(b.peer->frames.size(), framesB);
  EXPECT_EQ(match->GetState(), Server::Match::State::Running);
  EXPECT_EQ(match->Game()->Hand(turnSeat).front(), card);
  // An outsider cannot join a running match or another player's bot match.
  EXPECT_EQ(ErrorCode(Join(c, id)), 7);
  Player d = NewPlayer("device-dddddddd");
  const std::string search = RpcPayload(d, "findcommon", {{"id", "0"}, {"point", "51"}});
  Join(d, search);
  clock.Advance(6.1);
  // at(0) throws when no offer has come, so a missing bot match fails here and not later with a
  // misleading code.
  const std::string botMatch = d.peer->MatchData(Op::kBotMatchReady).at(0)["bot_match"];
  EXPECT_EQ(ErrorCode(Join(c, botMatch)), 7);
  // Unknown and finished matches cannot be joined.
  EXPECT_EQ(ErrorCode(Join(c, "no-such-match")), 5);
  // a had a seat in this match, yet after its end gets the same 5 as for an unknown id, not the 7
  // given to outsiders.
  MatchData(a, id, Op::kLeave, {{"leave_game", true}});
  EXPECT_EQ(ErrorCode(Join(a, id)), 5);
}
