// The wire contract across the two sides, in one process: the real server core (on a fake clock
// and an in-memory database) is driven only by what the client's writers produce, and every
// frame it writes is read back by the client's readers. A key renamed on either side fails here.
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "AccountMessages.h"
#include "Channels.h"
#include "DeviceLogin.h"
#include "EconomyRpcPayloads.h"
#include "DirectMessages.h"
#include "Envelope.h"
#include "Friends.h"
#include "FriendRpcPayloads.h"
#include "Leaderboard.h"
#include "LoginData.h"
#include "MatchMessages.h"
#include "MatchRpcPayloads.h"
#include "MatchStatePayloads.h"
#include "ProfileRpcPayloads.h"
#include "Notifications.h"
#include "Presence.h"
#include "PushRpcPayloads.h"
#include "SessionRpcPayloads.h"
#include "SocialNetworkMessages.h"
#include "StorageMessages.h"
#include "StorePayloads.h"
#include "WheelMessages.h"
#include "Protocol.h"
#include "ServerFixture.h"
#include "WireRead.h"
#include "core/events/UserModelChangedEvent.h"
#include "net/CreateGameResponse.h"
#include "net/RemoteSettings.h"
#include "net/ThrownCardResponse.h"

using nlohmann::json;

namespace {

// What the client's reader keeps of a message, written back by the catalogue's writer. Equal
// to what the server wrote exactly when the reader found every value under the key the server
// used, with the type the server used.
template <class T>
json ReadBack(const json& written) {
  // A value under a key that T::Read does not look for is lost in T, so it is missing from the
  // returned object and the caller's comparison with the original fails. The same holds for a
  // value changed by a narrower type.
  return T::Read(written).Write();
}

// Every server message of the catalogue: the envelope kind (or, for match-state payloads, the
// opcode) and how the client reads it.
struct ServerMessage {
  // Printed in failures and also used as the key in the set CheckEveryFrame returns. It must be
  // unique across both tables, or one message seen would count for another that was not sent.
  std::string name;
  // Takes the JSON the server wrote and returns the JSON written again from the typed value, so
  // types with nothing in common fit in one map.
  std::function<json(const json&)> readBack;
};

// Maps the key of a frame to the reader of its body. The table is built once, on the first call,
// and returned by reference, so the iterators of find and end in CheckEveryFrame belong to the
// same map. The pong entry has no type to read into: it returns an empty object, so a pong body
// with anything in it fails the comparison.
const std::map<std::string, ServerMessage>& EnvelopeReaders() {
  static const std::map<std::string, ServerMessage> readers = {
      {std::string(Protocol::kMatch), {"match answer", ReadBack<Wire::Match>}},
      {std::string(Protocol::kMatchData), {"match_data push", ReadBack<Wire::MatchState>}},
      {std::string(Protocol::kStatus), {"status answer", ReadBack<Wire::StatusAnswer>}},
      {std::string(Protocol::kStatusPresenceEvent), {"status presence push", ReadBack<Wire::StatusPresenceEvent>}},
      {std::string(Protocol::kChannel), {"channel answer", ReadBack<Wire::Channel>}},
      {std::string(Protocol::kChannelMessage), {"channel message push", ReadBack<Wire::ChannelMessage>}},
      {std::string(Protocol::kChannelMessageAck), {"channel message ack", ReadBack<Wire::ChannelMessageAck>}},
      {std::string(Protocol::kFriends), {"friends answer", ReadBack<Wire::FriendList>}},
      {std::string(Protocol::kNotifications), {"notifications answer and push", ReadBack<Wire::NotificationList>}},
      {std::string(Protocol::kLeaderboardRecords), {"leaderboard answer", ReadBack<Wire::LeaderboardRecordList>}},
      {std::string(Protocol::kRpc), {"rpc answer", ReadBack<Wire::RpcAnswer>}},
      {std::string(Protocol::kError), {"error answer", ReadBack<Wire::ErrorAnswer>}},
      {std::string(Protocol::kPong), {"pong", [](const json&) { return json::object(); }}},
  };
  // Each entry here is also a demand on the first test, which fails for a reader whose message did
  // not turn up in its play.
  return readers;
}

// Maps the opcode inside a match_data push to the reader of its data. These readers get the JSON
// parsed out of the push's data string, not the push itself.
const std::map<int, ServerMessage>& PayloadReaders() {
  namespace Op = Protocol::OpCode;
  static const std::map<int, ServerMessage> readers = {
      {Op::kMatchStart, {"match start (2)", ReadBack<Wire::MatchStart>}},
      {Op::kThrowAccepted, {"throw accepted (3)", ReadBack<Wire::ThrowAccepted>}},
      {Op::kMatchOver, {"match over (4)", ReadBack<Wire::MatchOver>}},
      {Op::kNextHands, {"next hands (6)", ReadBack<Wire::NextHands>}},
      {Op::kThrowRefused, {"throw refused (7)", ReadBack<Wire::ThrowRefused>}},
      {Op::kBotMatchReady, {"bot match ready (8)", ReadBack<Wire::BotMatchReady>}},
      {Op::kRecordChanged, {"record changed (9)", ReadBack<Wire::RecordChanged>}},
  };
  return readers;
}

// Drives the server through its router with envelopes made by the client's writers, and looks at
// the result in the frames each player's peer records. Requests that expect an answer go through
// Send, Accepted or RpcPayload; match moves go through MatchData and are judged by the pushes they
// cause.
class WireContract : public ServerFixture {
 protected:
  // Sends what the client's writer made for `kind` and returns the answer; every frame the
  // server writes on the way is checked by the client's readers.
  json Send(Player& player, std::string_view kind, const json& body) {
    // A fresh id for each request, starting at "1", tells the answer apart from the pushes that
    // may land in the same peer's frames during the call.
    const std::string cid = std::to_string(++_cid);
    // Only frames added from here on are searched; the earlier ones stay recorded for
    // CheckEveryFrame.
    const std::size_t before = player.peer->frames.size();
    // The answer is looked for as soon as Handle returns, so the server has to write it within
    // this call.
    core->router.Handle(*player.peer, Wire::EnvelopeText(kind, body, cid));
    // Stays null when no new frame carries the id, which is how Accepted notices a missing answer.
    json answer;
    // There is no early exit: if several new frames carried the id, the last one would be
    // returned.
    for (std::size_t i = before; i < player.peer->frames.size(); ++i)
      if (Wire::Tolerant::Text(player.peer->frames[i], Protocol::kCid) == cid) answer = player.peer->frames[i];
    return answer;
  }
  // A client message the server must accept: answered, and not with an error.
  json Accepted(Player& player, std::string_view kind, const json& body) {
    // The checks below are EXPECT, since an ASSERT cannot be used in a function that returns a
    // value. The caller goes on with the answer even after a failure.
    json answer = Send(player, kind, body);
    EXPECT_FALSE(answer.is_null()) << kind << " got no answer";
    EXPECT_FALSE(answer.contains(Protocol::kError)) << kind << " was refused: " << answer.dump();
    return answer;
  }
  // Makes an RPC and returns the payload of its answer as plain text. The request's payload is
  // JSON dumped into a string inside the envelope. Callers parse the result themselves, because it
  // need not be JSON: the match search answers with a bare match id.
  std::string RpcPayload(Player& player, std::string_view id, const json& payload) {
    json answer = Accepted(player, Protocol::kRpc, Wire::RpcCall{std::string(id), payload.dump()}.Write());
    return Wire::RpcAnswer::Read(Wire::Tolerant::Object(answer, Protocol::kRpc)).payload;
  }
  // Sends a move inside a match. The envelope carries no cid, so there is no answer to pick out;
  // callers look for the effect in the players' recorded pushes. The move's own JSON travels as a
  // string within the envelope.
  void MatchData(Player& player, const std::string& matchId, int opCode, const json& data) {
    core->router.Handle(*player.peer,
                        Wire::EnvelopeText(Protocol::kMatchDataSend,
                                           Wire::MatchDataSend{matchId, opCode, data.dump(), {}}.Write(), std::nullopt));
  }

  // Every frame of every player, read by the client's readers; returns the names seen.
  std::set<std::string> CheckEveryFrame(const std::vector<Player*>& players) {
    // Works on what the peers have recorded so far, so it belongs after the play it is meant to
    // check.
    std::set<std::string> seen;
    for (Player* player : players) {
      for (const json& frame : player->peer->frames) {
        for (const auto& [kind, body] : frame.items()) {
          // The cid sits beside the message in the same object and is not a message itself, so it
          // has no reader.
          if (kind == Protocol::kCid) continue;
          auto reader = EnvelopeReaders().find(kind);
          if (reader == EnvelopeReaders().end()) {
            ADD_FAILURE() << "the client has no reader for \"" << kind << "\"";
            // ADD_FAILURE does not stop the test, so this skip is what keeps the end iterator from
            // being used below.
            continue;
          }
          // The whole body is compared, not single fields, so a key the client does not know fails
          // as much as one with a changed value.
          EXPECT_EQ(reader->second.readBack(body), body) << reader->second.name << " read differently";
          seen.insert(reader->second.name);
          // A match_data push is checked on two levels: the wrapper above, then the payload its
          // opcode names. Both names go into the set, so one push can add "match_data push" and
          // "match over (4)".
          if (kind != Protocol::kMatchData) continue;
          const Wire::MatchState state = Wire::MatchState::Read(body);
          auto payload = PayloadReaders().find(static_cast<int>(state.opCode));
          if (payload == PayloadReaders().end()) {
            ADD_FAILURE() << "the client has no reader for opcode " << state.opCode;
            continue;
          }
          // The data field is text holding JSON. Text that does not parse throws here and fails
          // the test.
          const json data = json::parse(state.data);
          EXPECT_EQ(payload->second.readBack(data), data) << payload->second.name << " read differently";
          seen.insert(payload->second.name);
        }
      }
    }
    return seen;
  }

 private:
  // Raised before use, so the first request gets "1". Each test has its own fixture object and
  // counts anew.
  int _cid = 0;
};

// Finds the current hand of each seat from the pushes a player got (start, refusal, new hand).
std::vector<int> HandOf(const RecordingPeer& peer, std::vector<int> thrown) {
  // Replays the recorded frames in order, so the latest deal wins, then takes away the cards the
  // caller says were thrown since. Without a deal among the frames the hand stays empty, and
  // callers that take element 0 need at least one card left.
  std::vector<int> hand;
  for (const json& frame : peer.frames) {
    // The const lookup on the next line needs the key to be there, so other frames are passed over
    // first.
    if (!frame.contains(Protocol::kMatchData)) continue;
    auto state = Wire::MatchState::Read(frame[std::string(Protocol::kMatchData)]);
    const json data = json::parse(state.data);
    if (state.opCode == Protocol::OpCode::kMatchStart) hand = Wire::MatchStart::Read(data).playerHand;
    // The comma keeps both steps under the if. Throws made before a new deal belong to the old
    // hand and must not remove an equal card from the new one. The list is the function's own
    // copy, so the caller's stays as it was.
    if (state.opCode == Protocol::OpCode::kNextHands) hand = Wire::NextHands::Read(data).playerHand, thrown.clear();
  }
  // Takes out each card equal to the thrown one: a hand of {1, 2, 3, 4} with 2 thrown leaves {1,
  // 3, 4}.
  for (int card : thrown) std::erase(hand, card);
  return hand;
}

}  // namespace

// One long play in which later steps build on earlier ones: the friend request, the new name and
// the open table are all used further down. Its route is chosen so that every entry of both reader
// tables is sent at least once, which the two loops at the end check.
TEST_F(WireContract, EveryServerMessageIsReadByTheClientAsWrittenAndEveryClientMessageIsAccepted) {
  // All three are needed: a and b play each other, while c searches later with nobody to meet and
  // so gets the bot offer.
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");

  // Session calls.
  Accepted(a, Protocol::kPing, json::object());
  const std::string ccu = RpcPayload(a, Protocol::Rpc::kCcu, json::object());
  // The count is 3 because the three players above are connected.
  EXPECT_EQ(Wire::OnlineCount::Read(json::parse(ccu)).ccu, 3);
  EXPECT_EQ(ReadBack<Wire::OnlineCount>(json::parse(ccu)), json::parse(ccu));
  RpcPayload(a, Protocol::Rpc::kRegisterPush, Wire::RegisterPushPayload{"push-id"}.Write());
  const json login = json::parse(RpcPayload(a, Protocol::Rpc::kGetLoginData, Wire::LoginDataRequest{124, 1}.Write()));
  EXPECT_EQ(ReadBack<Wire::LoginData>(login), login);
  EXPECT_EQ(Wire::LoginData::Read(login).userId, a.userId);
  EXPECT_EQ(Wire::LoginData::Read(login).chip, Chips(a));
  // The login answer lists one table for each room in the server's configuration.
  EXPECT_EQ(Wire::LoginData::Read(login).tables.size(), core->config.rooms.size());
  // The settings are read by the client's own class straight from the text. The ASSERT after it
  // guards the dereferences that follow.
  auto rc = RemoteSettings::Read(RpcPayload(a, Protocol::Rpc::kRemoteConfig, json::object()), 124);
  ASSERT_TRUE(rc);
  EXPECT_EQ(rc->tableMult, core->config.tooGoodFactor);
  EXPECT_TRUE(rc->isViewerOpen.value_or(false));
  EXPECT_FALSE(rc->hasOfferTime);
  // Goes through Send, since Accepted would report the error that is wanted here. An unknown RPC
  // has its own code, unlike an unknown message kind, which gets 3.
  EXPECT_EQ(Send(a, Protocol::kRpc, Wire::RpcCall{"no_such_rpc", std::nullopt}.Write())[std::string(Protocol::kError)]
                .value("code", 0),
            Protocol::kRpcNotFound);

  // A match between two players, played by the client's match-state payloads.
  const json search = Wire::FindCommonPayload{0, 21}.Write();
  const std::string matchId = RpcPayload(a, Protocol::Rpc::kFindCommon, search);
  Accepted(a, Protocol::kMatchJoin, Wire::MatchJoinRequest{matchId, Wire::JoinMetadata::Write(100, 0)}.Write());
  // The answer is the bare match id, so equal text means that b was paired with a instead of
  // getting a match of its own.
  EXPECT_EQ(RpcPayload(b, Protocol::Rpc::kFindCommon, search), matchId);
  // The second join starts the match, so the start messages are read only after it. Joining works
  // with metadata, as a did, and without, as here.
  Accepted(b, Protocol::kMatchJoin, Wire::MatchJoinRequest{matchId, {}}.Write());

  auto startOf = [&](Player& p) {
    auto starts = p.peer->MatchData(Protocol::OpCode::kMatchStart);
    // Only an EXPECT fits in a lambda with a result; at(0) then throws, and so fails the test,
    // when no start was pushed.
    EXPECT_EQ(starts.size(), 1u);
    return Wire::MatchStart::Read(starts.at(0));
  };
  const Wire::MatchStart startA = startOf(a), startB = startOf(b);
  // The client's own reader of the start message keeps the values the catalogue read.
  auto clientStart = CreateGameResponse::Read(a.peer->MatchData(Protocol::OpCode::kMatchStart)[0].dump());
  ASSERT_TRUE(clientStart);
  EXPECT_EQ(clientStart->GetCardList(), startA.playerHand);
  EXPECT_EQ(clientStart->OpponentId(), b.userId);
  EXPECT_EQ(clientStart->TableId(), 0);

  // Follows whose turn it is by pointer, so the loop below can swap the two after each throw
  // whoever starts.
  Player* turn = startA.isYourTurn ? &a : &b;
  Player* other = startA.isYourTurn ? &b : &a;
  // Exactly one of the two may be told to begin.
  EXPECT_NE(startA.isYourTurn, startB.isYourTurn);
  // The player out of turn throws: refused with the hand (opcode 7).
  MatchData(*other, matchId, Protocol::OpCode::kThrow, Wire::Throw{HandOf(*other->peer, {})[0]}.Write());
  std::map<Player*, std::vector<int>> thrown;
  for (int i = 0; i < 8; ++i) {  // both hands emptied: a new hand is dealt (opcode 6)
    // Takes the first card still held. The server's deal does not change during the round, so the
    // cards this player has already thrown are taken off by HandOf. With four cards each, the
    // eight turns use up both hands.
    const int card = HandOf(*turn->peer, thrown[turn])[0];
    MatchData(*turn, matchId, Protocol::OpCode::kThrow, Wire::Throw{card}.Write());
    thrown[turn].push_back(card);
    std::swap(turn, other);
  }
  auto accepted = a.peer->MatchData(Protocol::OpCode::kThrowAccepted);
  // Player a sees the throws of both sides: four of its own and four of b's. The refused throw
  // adds none.
  ASSERT_EQ(accepted.size(), 8u);
  auto clientThrow = ThrownCardResponse::Read(accepted[0].dump());
  ASSERT_TRUE(clientThrow);
  // The game's own class and the catalogue type read the same push, so they have to agree on the
  // card's points.
  EXPECT_EQ(clientThrow->ThrownCardPoint(), Wire::ThrowAccepted::Read(accepted[0]).thrownCardPoint);
  EXPECT_EQ(b.peer->MatchData(Protocol::OpCode::kNextHands).size(), 1u);
  // Leaving loses the match: over (4) and the new record (9).
  MatchData(a, matchId, Protocol::OpCode::kLeave, Wire::Leave{}.Write());
  ASSERT_EQ(b.peer->MatchData(Protocol::OpCode::kRecordChanged).size(), 1u);
  UserModelChangedEvent record(b.peer->MatchData(Protocol::OpCode::kRecordChanged)[0]);
  // The balance in the push has to match the one the server holds after the match is settled.
  EXPECT_EQ(record.CurrentChip(), Chips(b));
  // The leave payload ended the game; leaving the match by its own message must still be accepted
  // afterwards.
  Accepted(a, Protocol::kMatchLeave, Wire::MatchLeaveRequest{matchId}.Write());

  // Nobody else searches: a bot match is offered (opcode 8).
  const std::string searchId = RpcPayload(c, Protocol::Rpc::kFindCommon, search);
  Accepted(c, Protocol::kMatchJoin, Wire::MatchJoinRequest{searchId, {}}.Write());
  // Moves the fake clock one step past the configured wait, so the offer comes without any real
  // waiting.
  clock.Advance(core->config.botWait + 1);
  EXPECT_EQ(c.peer->MatchData(Protocol::OpCode::kBotMatchReady).size(), 1u);

  // A lobby table, listed to another player and read by the lobby's reader.
  RpcPayload(a, Protocol::Rpc::kCreateMatch, Wire::CreateMatchPayload{0, 500, 21}.Write());
  const json open = json::parse(RpcPayload(b, Protocol::Rpc::kListMatch, Wire::ListMatchPayload{0}.Write()));
  EXPECT_EQ(ReadBack<Wire::OpenTables>(open), open);
  // Exactly one table may be listed, so the finished match of a and b and the one c waits in do
  // not appear. It also guards the element access below.
  ASSERT_EQ(Wire::OpenTables::Read(open).matches.size(), 1u);
  EXPECT_EQ(Wire::OpenTables::Read(open).matches[0].bet, 500);
  EXPECT_EQ(Wire::OpenTables::Read(open).matches[0].point, 21);
  // Only a refusal as malformed, code 3, fails here. An answer without an error yields an empty
  // object and so code 0, which passes, as does a refusal for another reason.
  EXPECT_NE(Send(b, Protocol::kRpc, Wire::RpcCall{std::string(Protocol::Rpc::kPlayWithFriend),
                                                   Wire::PlayWithFriendPayload{0, a.userId}.Write().dump()}
                                        .Write())
                .value(std::string(Protocol::kError), json::object())
                .value("code", 0),
            3);

  // Presence, friends, notifications, chat, leaderboards and the account.
  Accepted(b, Protocol::kStatusFollow, Wire::StatusFollowRequest{{a.userId}}.Write());
  // The status is itself JSON, carried as text inside the request.
  Accepted(a, Protocol::kStatusUpdate,
           Wire::StatusUpdateRequest{Wire::StatusText{"online", "1000"}.Write().dump()}.Write());
  EXPECT_EQ(b.peer->Pushes(std::string(Protocol::kStatusPresenceEvent)).size(), 1u);
  Accepted(a, Protocol::kFriendsAdd, Wire::FriendIdsRequest{{b.userId}}.Write());
  Accepted(b, Protocol::kFriendsList, Wire::FriendsListRequest{std::nullopt, 100, ""}.Write());
  // The same list again, this time narrowed to requests received, so that the optional state is
  // sent both with and without a value.
  Accepted(b, Protocol::kFriendsList, Wire::FriendsListRequest{Protocol::kFriendRequestReceived, 10, ""}.Write());
  json listed = Accepted(b, Protocol::kNotificationsList, Wire::NotificationsListRequest{10, ""}.Write());
  auto notifications = Wire::NotificationList::Read(listed[std::string(Protocol::kNotifications)]).notifications;
  // Guards the access to the first entry, whose server-given id is the one to delete.
  ASSERT_EQ(notifications.size(), 1u);
  Accepted(b, Protocol::kNotificationsDelete, Wire::NotificationsDeleteRequest{{notifications[0].id}}.Write());
  // The channel is asked for by the other user's id; the id in the answer is what sending and
  // leaving need.
  json channel = Accepted(a, Protocol::kChannelJoin, Wire::ChannelJoinRequest{b.userId}.Write());
  const std::string channelId = Wire::Channel::Read(channel[std::string(Protocol::kChannel)]).id;
  Accepted(a, Protocol::kChannelMessageSend,
           Wire::ChannelMessageSendRequest{channelId, Wire::ChatLine{"Merhaba"}.Write().dump()}.Write());
  // What one client writes into the channel reaches the other as written.
  auto delivered = b.peer->Pushes(std::string(Protocol::kChannelMessage));
  // Player b did not join the channel, yet must get the message, and just once.
  ASSERT_EQ(delivered.size(), 1u);
  const json line = json::parse(Wire::ChannelMessage::Read(delivered[0]).content);
  EXPECT_EQ(Wire::DirectMessageAction(line), Wire::DirectAction::kChat);
  EXPECT_EQ(Wire::ChatLine::Read(line).message, "Merhaba");
  Accepted(a, Protocol::kChannelLeave, Wire::ChannelLeaveRequest{channelId}.Write());
  Accepted(a, Protocol::kLeaderboardRecordsList, Wire::LeaderboardRecordsListRequest{"top25", 25, ""}.Write());
  // Comes before the name lookup by b further down, which expects this name back with its
  // non-ASCII letter intact.
  Accepted(a, Protocol::kAccountUpdate, Wire::AccountUpdateRequest{"Ayşe", "https://p/a.png"}.Write());
  // The reminder push to a friend, and the administrators' message refused to a player who is none.
  Accepted(b, Protocol::kFriendsAdd, Wire::FriendIdsRequest{{a.userId}}.Write());
  RpcPayload(a, Protocol::Rpc::kSendPnToFriends, Wire::ReminderPushPayload{b.userId, "push-id"}.Write());
  EXPECT_EQ(core->pushes.Outbox().size(), 1u);
  EXPECT_EQ(Wire::ErrorAnswer::Read(Send(a, Protocol::kRpc,
                                         Wire::RpcCall{std::string(Protocol::Rpc::kSendAdminMessage),
                                                       Wire::AdminMessagePayload{"Duyuru", "Merhaba", b.userId}.Write().dump()}
                                             .Write())[std::string(Protocol::kError)])
                .code,
            7);
  // The friend RPCs: a name and picture read back as written; the link notice reaches the other side.
  const json named = json::parse(RpcPayload(b, Protocol::Rpc::kGetNameAndPP, Wire::NameAndPictureRequest{a.userId}.Write()));
  EXPECT_EQ(ReadBack<Wire::NameAndPicture>(named), named);
  EXPECT_EQ(Wire::NameAndPicture::Read(named).name, "Ayşe");
  RpcPayload(c, Protocol::Rpc::kAutoFriend, Wire::AutoFriendPayload{c.userId, a.userId}.Write());
  // Earlier notifications may have been pushed to a as well, so the last push is the one to look
  // at.
  EXPECT_EQ(Wire::NotificationList::Read(a.peer->Pushes(std::string(Protocol::kNotifications)).back())
                .notifications.at(0).code,
            Protocol::kNotificationLinkFriend);
  // Blocking and deleting come after the calls that use the friendship.
  Accepted(b, Protocol::kFriendsBlock, Wire::FriendIdsRequest{{a.userId}}.Write());
  Accepted(b, Protocol::kFriendsDelete, Wire::FriendIdsRequest{{a.userId}}.Write());
  // A social token the server does not know is refused as not valid, never as malformed.
  for (std::string_view kind : {Protocol::kLinkSocial, Protocol::kUnlinkSocial}) {
    // Linking also carries the optional flag, unlinking leaves it out, so both shapes of the
    // request are sent. A code other than 3 shows that the server understood the shape and refused
    // the token itself.
    json answer = Send(a, kind, Wire::LinkSocialRequest{"unknown-token", kind == Protocol::kLinkSocial ? std::optional(true) : std::nullopt}.Write());
    EXPECT_NE(Wire::ErrorAnswer::Read(answer[std::string(Protocol::kError)]).code, 3) << kind;
  }

  // Runs last, because it can only judge frames already recorded. The refused calls above supply
  // the error answer it has to find.
  const std::set<std::string> seen = CheckEveryFrame({&a, &b, &c});
  // Checks the opposite direction: CheckEveryFrame finds messages without a reader, these loops
  // find readers without a message. A new table entry therefore needs a step in this test that
  // makes the server send it.
  for (const auto& [kind, reader] : EnvelopeReaders()) EXPECT_TRUE(seen.count(reader.name)) << reader.name << " never sent";
  for (const auto& [op, reader] : PayloadReaders()) EXPECT_TRUE(seen.count(reader.name)) << reader.name << " never sent";
}

// The daily bonus, the prize wheel and the chip credits: the client's payloads are accepted and
// the answers read by the client's readers as the server wrote them.
TEST_F(WireContract, DailyBonusWheelAndCreditCallsAreAcceptedAndReadBack) {
  auto config = TestConfig();
  // With no delay, a new player's first login already carries a daily bonus, which the check for
  // more than 0 below relies on.
  config.firstDailyBonusDelay = 0;
  // Has to come before NewPlayer, so that the player connects to the server with the changed
  // settings.
  Build(config);
  Player a = NewPlayer("device-aaaaaaaa");
  const json login = json::parse(RpcPayload(a, Protocol::Rpc::kGetLoginData, Wire::LoginDataRequest{124, 1}.Write()));
  const std::int64_t bonus = Wire::LoginData::Read(login).dailyBonus;
  EXPECT_GT(bonus, 0);
  const json next = json::parse(RpcPayload(a, Protocol::Rpc::kGetNextDailyBonus, json::object()));
  EXPECT_EQ(ReadBack<Wire::DailyBonusAnswer>(next), next);
  // Taken after the login, so the rise checked below comes from the claim that follows.
  const std::int64_t before = Chips(a);
  // The amount claimed is the bonus the login answer announced, sent as text.
  const json share = json::parse(RpcPayload(
      a, Protocol::Rpc::kBuyChips, Wire::BuyChipsPayload{std::to_string(bonus), Wire::ChipReason::kDailyBonusWatched, std::nullopt}.Write()));
  EXPECT_EQ(ReadBack<Wire::ChipBalance>(share), share);
  EXPECT_GT(Wire::ChipBalance::Read(share).chip, before);
  // The gift is put on the server first, so that the claim of 700 below has something to match.
  core->router.Bonus().GrantGift(a.userId, 700);
  const json gift = json::parse(
      RpcPayload(a, Protocol::Rpc::kBuyChips, Wire::BuyChipsPayload{"700", Wire::ChipReason::kNotification, std::nullopt}.Write()));
  EXPECT_EQ(Wire::ChipBalance::Read(gift).chip, Chips(a));
  const json spin = json::parse(RpcPayload(a, Protocol::Rpc::kSpin, Wire::SpinPayload{"100"}.Write()));
  EXPECT_EQ(ReadBack<Wire::SpinAnswer>(spin), spin);
  // No particular prize is expected: the balance in the answer is compared with the server's own,
  // whatever the wheel gave.
  EXPECT_EQ(Wire::SpinAnswer::Read(spin).chip, Chips(a));
  // After bonus, gift and spin, the ledger entries must still add up to the balance, so a credit
  // or debit made without its entry shows here.
  EXPECT_EQ(core->bank.LedgerSum(a.userId), Chips(a));
}

// Messages the play above does not reach (a second deal, the match presence push, the device
// login) and every field of every type: a sample whose every value differs from the default is
// written and read back whole.
TEST(WireCatalogue, EveryTypeReadsBackWhatItsWriterWrote) {
  Wire::Presence p{"u1", "s1", "Ayşe", R"({"status":"online","chip":"5"})"};
  struct Row {
    const char* name;
    // A plain yes or no, so that rows of unrelated types fit in one array.
    std::function<bool()> roundTrips;
  };
  auto same = [](const auto& value) {
    using T = std::decay_t<decltype(value)>;
    // Goes through real text, so escaping and number formats are tested too. Values are compared
    // as T, not as JSON: a field the writer leaves out or the reader misses comes back as its
    // default and differs from the sample.
    return T::Read(json::parse(value.Write().dump())) == value;
  };
  const Row rows[] = {
      {"MatchStart", [&] {
         // Chip amounts of 9,000,000,000 are used on purpose sizes beyond 32 bits, whose unsigned
         // limit is 4,294,967,295, so a reader that narrows them returns a different number. The
         // values are positional and must follow the order of the type's fields.
         return same(Wire::MatchStart{true, 3, true, 10, 20, 51, 9'000'000'000, 7, "Rakip", "Ben", "normal", "u2", 500,
                                      "http://p/me", "http://p/op", "m1", 17, 2, 5, 6, {1, 52, 13}, {4, 5, 6, 7},
                                      Wire::BotOpponent{"Mehmet", 1000, 3, 4, 7}});
       }},
      {"ThrowAccepted", [&] { return same(Wire::ThrowAccepted{"u1", 14, 20, 30, 5, 6, 12, "u1", "u1"}); }},
      {"MatchOver", [&] { return same(Wire::MatchOver{"u1", 151, 40}); }},
      {"NextHands", [&] { return same(Wire::NextHands{{1, 2, 3, 4}, 4}); }},
      {"ThrowRefused", [&] { return same(Wire::ThrowRefused{{9, 10}, true}); }},
      {"BotMatchReady", [&] { return same(Wire::BotMatchReady{"bot-1"}); }},
      {"RecordChanged", [&] { return same(Wire::RecordChanged{9'000'000'000, 3, 4, 7}); }},
      {"NextRound", [&] { return same(Wire::NextRound{true, 4, 21, {1, 2, 3, 4}, {5, 6, 7, 8}, 33, 44}); }},
      {"Presence", [&] { return same(p); }},
      {"StatusPresenceEvent", [&] { return same(Wire::StatusPresenceEvent{{p}, {p, p}}); }},
      {"StatusAnswer", [&] { return same(Wire::StatusAnswer{{p}}); }},
      {"Match", [&] { return same(Wire::Match{"m1", 2, {p}, p}); }},
      {"MatchState", [&] { return same(Wire::MatchState{"m1", 3, R"({"thrown_card":5})", p}); }},
      {"MatchPresenceEvent", [&] { return same(Wire::MatchPresenceEvent{"m1", {p}, {p}}); }},
      {"Channel", [&] { return same(Wire::Channel{"c1", {p}, p}); }},
      {"ChannelMessage", [&] { return same(Wire::ChannelMessage{"c1", "msg1", "u1", "Ayşe", R"({"m":1})", 1700000000}); }},
      {"ChannelMessageAck", [&] { return same(Wire::ChannelMessageAck{"c1", "msg1", 1700000000}); }},
      {"ChatLine", [&] { return same(Wire::ChatLine{"Merhaba <b>dostum</b>"}); }},
      {"DuelloRequest", [&] { return same(Wire::DuelloRequest{"Ayşe", "http://p/a"}); }},
      {"DuelloResponse", [&] { return same(Wire::DuelloResponse{}); }},
      {"PlayInvitation", [&] {
         // Written once with the match id and once without, since an absent optional has to come
         // back absent and not as an empty string.
         return same(Wire::PlayInvitation{"u2", "3", "500", "Ayşe", "http://p/a", "m1"}) &&
                same(Wire::PlayInvitation{"u2", "3", "500", "Ayşe", "http://p/a", std::nullopt});
       }},
      {"PreFriend", [&] { return same(Wire::PreFriend{"u2", "u1"}); }},
      {"NotificationList", [&] {
         // The same notifications are tried in both forms the type can be written in.
         Wire::NotificationList answer, push;
         answer.notifications.push_back(Wire::Notification{"n1", "konu", R"({"a":1})", -2, "u2", 1700000000});
         answer.cursor = "c9";
         push.notifications = answer.notifications;
         push.withCursor = false;  // a push carries no cursor
         return same(answer) && same(push);
       }},
      {"FriendList", [&] {
         Wire::FriendList list;
         list.cursor = "c1";
         list.friends.push_back({Wire::User{"u2", "user2", "Ali", "http://p", R"({"last_time":5})", "fb2", true}, 2});
         return same(list);
       }},
      {"LeaderboardRecordList", [&] {
         return same(Wire::LeaderboardRecordList{{{"top25", "u1", "user1", 9'000'000'000, 1, R"({"pp":""})"}}});
       }},
      {"RpcAnswer", [&] { return same(Wire::RpcAnswer{"ccu", R"({"ccu":3})"}); }},
      {"ErrorAnswer", [&] { return same(Wire::ErrorAnswer{5, "rpc not found"}); }},
      {"OpenTables", [&] {
         Wire::OpenTables tables;
         tables.matches.push_back({"m1", 500, 9'000'000'000, "Ayşe", "http://p", 51});
         return same(tables);
       }},
      {"LoginData", [&] {
         Wire::LoginData data;
         data.chip = 9'000'000'000;
         data.dailyBonus = 500;
         data.userName = "Ayşe";
         data.matchId = "m1";
         data.facebookId = "fb1";
         data.campaignStage = 2;
         data.prizes = "1-2-3";
         data.isForce = true;
         data.tables = {"Çaylak-100-1000", "Usta-10000-100000"};
         data.userId = "u1";
         data.createTime = 1700000000;
         // Positional, so these must stay in step with the declared order of the record's fields.
         data.record = {3, 4, true, 1700000001, true, 2, 1700000002, 7, true, true};
         data.isBuyer = true;
         data.isAdmin = true;
         return same(data);
       }},
      {"OnlineCount", [&] { return same(Wire::OnlineCount{42}); }},
      {"PaymentVerified", [&] { return same(Wire::PaymentVerified{true, 9'000'000'000}); }},
      {"AdPaymentVerified", [&] { return same(Wire::AdPaymentVerified{true}); }},
      {"RemoveAdAnswer", [&] { return same(Wire::RemoveAdAnswer{"ok"}); }},
      {"StoreProductList", [&] { return same(Wire::StoreProductList{{{"coin50k", 19.99, "TRY"}, {"remove_ad", 49.5, "EUR"}}}); }},
      {"StorePurchaseAnswer", [&] { return same(Wire::StorePurchaseAnswer{"coin50k", "tok", R"({"a":1})", "sig"}); }},
      {"StoreReceipt", [&] { return same(Wire::StoreReceipt{"coin50k", "tok", 1700000000123}); }},
      {"SpinAnswer", [&] { return same(Wire::SpinAnswer{9'000'000'000, 3}); }},
      {"DailyBonusAnswer", [&] { return same(Wire::DailyBonusAnswer{450, 86400}); }},
      {"NameAndPicture", [&] { return same(Wire::NameAndPicture{"Ayşe", "https://p/a.png"}); }},
      {"DeviceSession", [&] { return same(Wire::DeviceSession{"tok", "u1", "user1", true, 1700000000, 1800000000}); }},
      {"ReminderPushPayload", [&] {
         Wire::ReminderPushPayload value{"u2", "push-2"};
         return Wire::ReminderPushPayload::Read(json::parse(value.Write().dump())) == value;
       }},
      {"AdminMessagePayload", [&] {
         Wire::AdminMessagePayload value{"Duyuru", "Merhaba\nherkese", "push-2"};
         return Wire::AdminMessagePayload::Read(json::parse(value.Write().dump())) == value;
       }},
      {"ChipBalance", [&] { return same(Wire::ChipBalance{9'000'000'000}); }},
      {"DeviceReceipt", [&] {
         // This Read takes the text itself instead of parsed JSON, so the shared helper does not
         // fit. The receipt inside is JSON with quotes of its own, which have to survive being a
         // string in another object.
         Wire::DeviceReceipt value{"GooglePlay", "tok-12345678", R"({"purchaseToken":"tok-12345678"})", "sig-12345678"};
         return Wire::DeviceReceipt::Read(value.Write().dump()) == value;
       }},
      {"LeaderboardMetadata", [&] {
         Wire::LeaderboardMetadata value{"Ayşe", "http://p/a"};
         return Wire::LeaderboardMetadata::Read(value.Write().dump()) == value;
       }},
      {"SocialSignInAnswer", [&] {
         // The last value is optional, so the answer is tried with and without it.
         return same(Wire::SocialSignInAnswer{"at", "s1", "Ayşe Yıldız", "Ayşe", "a@b.c", 604800}) &&
                same(Wire::SocialSignInAnswer{"at", "s1", "Ayşe Yıldız", "Ayşe", "a@b.c", std::nullopt});
       }},
      {"SocialProfile", [&] { return same(Wire::SocialProfile{"s1", "Ayşe Yıldız", "Ayşe", "a@b.c"}); }},
      {"StoredObject", [&] { return same(Wire::StoredObject{"zarvento", "logs/u1.txt"}); }},
      {"BuyChipsPayload", [&] {
         // Read with ReadStrict, the reader for what clients send. Purpose gives the third value
         // when there is one and otherwise falls back to the second: "last_chance" for the first
         // case, "Ad Watched" for the other.
         Wire::BuyChipsPayload plain{"100", "Ad Watched", std::nullopt}, refund{"200", "Ad Watched", "last_chance"};
         auto back = [](const Wire::BuyChipsPayload& p) { return Wire::BuyChipsPayload::ReadStrict(json::parse(p.Write().dump())); };
         return back(plain) == plain && back(refund) == refund && refund.Purpose() == "last_chance" &&
                plain.Purpose() == "Ad Watched";
       }},
  };
  // EXPECT lets the remaining rows run after a failure; the name is printed because a bare false
  // would not tell which type broke.
  for (const auto& row : rows) EXPECT_TRUE(row.roundTrips()) << row.name;
}

// The strict rule for what clients send: a value of the wrong type is refused with the
// protocol's bad-input error (code 3), whichever message carries it.
TEST_F(WireContract, AWrongTypeFromAClientIsRefusedAsBadInput) {
  Player a = NewPlayer("device-aaaaaaaa");
  // The bodies are built by hand, because the typed writers cannot produce a wrong type, but the
  // keys are the writers' constants and follow a rename. The status of 5000 characters has the
  // right type and is refused for its length. The RPC rows cover a bad id, a bad value inside the
  // payload text, and a payload that is not text at all.
  const std::pair<std::string_view, json> cases[] = {
      {Protocol::kMatchJoin, {{Wire::MatchJoinRequest::kMatchId, 17}}},
      {Protocol::kMatchLeave, {{Wire::MatchLeaveRequest::kMatchId, true}}},
      {Protocol::kStatusFollow, {{Wire::StatusFollowRequest::kUserIds, "u1"}}},
      {Protocol::kStatusUpdate, {{Wire::StatusUpdateRequest::kStatus, std::string(5000, 'x')}}},
      {Protocol::kFriendsAdd, {{Wire::FriendIdsRequest::kIds, {1, 2}}}},
      {Protocol::kFriendsList, {{Wire::FriendsListRequest::kLimit, 2.5}}},
      {Protocol::kNotificationsList, {{Wire::NotificationsListRequest::kLimit, "12abc"}}},
      {Protocol::kChannelJoin, {{Wire::ChannelJoinRequest::kTarget, 5}}},
      {Protocol::kLeaderboardRecordsList, {{Wire::LeaderboardRecordsListRequest::kLeaderboardId, 25}}},
      {Protocol::kAccountUpdate, {{Wire::AccountUpdateRequest::kDisplayName, 5}}},
      {Protocol::kLinkSocial, {{Wire::LinkSocialRequest::kToken, json::array()}}},
      {Protocol::kRpc, {{Wire::RpcCall::kId, 5}}},
      {Protocol::kRpc, {{Wire::RpcCall::kId, std::string(Protocol::Rpc::kSendPnToFriends)},
                        {Wire::RpcCall::kPayload, json{{Wire::ReminderPushPayload::kFriendId, 5}}.dump()}}},
      {Protocol::kRpc, {{Wire::RpcCall::kId, "ccu"}, {Wire::RpcCall::kPayload, 5}}},
  };
  // All cases share one player, so each refusal must leave the connection able to answer the next
  // request.
  for (const auto& [kind, body] : cases) {
    json answer = Send(a, kind, body);
    EXPECT_EQ(Wire::ErrorAnswer::Read(answer[std::string(Protocol::kError)]).code, 3) << kind << " " << body.dump();
  }
  // A message kind the server does not know gets the same code as a malformed one.
  EXPECT_EQ(Wire::ErrorAnswer::Read(Send(a, "no_such_message", json::object())[std::string(Protocol::kError)]).code, 3);
}

// The profile RPCs: what the client's writers send is accepted, and the answers read back as the
// server wrote them (the profile with its viewers, the device move, the sign-in prize).
TEST_F(WireContract, TheProfileRpcsAreAcceptedAndTheirAnswersReadAsWritten) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  // Player b looks first, so that the profile a reads next has a viewer to list.
  RpcPayload(b, Protocol::Rpc::kProfile, Wire::ProfileRequest{a.userId}.Write());
  const json profile = json::parse(RpcPayload(a, Protocol::Rpc::kProfile, Wire::ProfileRequest{a.userId}.Write()));
  EXPECT_EQ(ReadBack<Wire::ProfileAnswer>(profile), profile);
  const Wire::ProfileAnswer read = Wire::ProfileAnswer::Read(profile);
  EXPECT_EQ(read.userId, a.userId);
  EXPECT_EQ(read.chip, Chips(a));
  // Player a is reading its own profile, and that look must not be counted: b is the only viewer.
  ASSERT_EQ(read.viewers.size(), 1u);
  EXPECT_EQ(read.viewers[0].uid, b.userId);

  // The social account is created directly on the server. Its token serves both the link by a and
  // the device move by b.
  auto [social, token] = core->socialAccounts.SignIn("Ali Veli", "ali@example.com", std::time(nullptr), 3600);
  Accepted(a, Protocol::kLinkSocial, Wire::LinkSocialRequest{token, true}.Write());
  const json prize = json::parse(RpcPayload(a, Protocol::Rpc::kFacebookPrize, json::object()));
  EXPECT_EQ(ReadBack<Wire::FacebookPrizeAnswer>(prize), prize);
  EXPECT_EQ(Wire::FacebookPrizeAnswer::Read(prize).chip, Chips(a));

  // Player b names its own device and the social account that a has linked, with the token from
  // the sign-in.
  const json moved = json::parse(RpcPayload(
      b, Protocol::Rpc::kReplaceDevice, Wire::ReplaceDeviceRequest{social.socialId, "device-bbbbbbbb", token}.Write()));
  EXPECT_EQ(ReadBack<Wire::ReplaceDeviceAnswer>(moved), moved);
  EXPECT_EQ(Wire::ReplaceDeviceAnswer::Read(moved).ok, "ok");
}

// The chip credits: what the client's writers send is accepted, and the balance the server
// answers is read back whole by the client's reader.
TEST_F(WireContract, TheChipCreditsAndTheRatingPrizeAreAcceptedAndTheirAnswersRead) {
  Player a = NewPlayer("device-aaaaaaaa");
  // The first two rows differ in the optional purpose, left out in one and given in the other; the
  // last call takes no arguments.
  const std::pair<std::string_view, json> calls[] = {
      {Protocol::Rpc::kBuyChips, Wire::BuyChipsPayload{"100", Wire::ChipReason::kAdWatched, std::nullopt}.Write()},
      {Protocol::Rpc::kBuyChips, Wire::BuyChipsPayload{"200", Wire::ChipReason::kAdWatched, Wire::ChipPurpose::kLastChance}.Write()},
      {Protocol::Rpc::kFiveStarPrize, json::object()},
  };
  for (const auto& [id, payload] : calls) {
    const json answer = json::parse(RpcPayload(a, id, payload));
    EXPECT_EQ(ReadBack<Wire::ChipBalance>(answer), answer) << id;
    // Compared inside the loop, since each call may change the balance its answer has to show.
    EXPECT_EQ(Wire::ChipBalance::Read(answer).chip, Chips(a)) << id;
  }
}

// The store's RPCs: what the client's writer sends is accepted, and every answer reads back as
// the server wrote it.
TEST_F(WireContract, EveryStoreAnswerIsReadByTheClientAsWritten) {
  Player a = NewPlayer("device-contract-store");
  // Both purchases are recorded on the server beforehand; the strings returned are what the client
  // then presents for verification.
  const std::string chips = core->router.Purchases().RecordPurchase("coin225k", a.userId, 1700000000);
  const std::string ad = core->router.Purchases().RecordPurchase("remove_ad", a.userId, 1700000000);
  // Checks that the answer survives reading and writing, then returns the typed value for further
  // checks. The reader is passed by name as a function, which works only while that Read has a
  // single overload.
  auto readsBack = [](const std::string& text, auto read) {
    const json written = json::parse(text);
    EXPECT_EQ(read(written).Write(), written) << text;
    return read(written);
  };
  // Sent with an amount, while the ad removal below leaves it out, so both forms of the
  // verification payload are accepted.
  auto verified = readsBack(RpcPayload(a, Protocol::Rpc::kGoogleVerifyPayment,
                                       Wire::PaymentVerification{"coin225k", "com.quendel.zarvento", chips, 225000}.Write()),
                            Wire::PaymentVerified::Read);
  EXPECT_TRUE(verified.success);
  EXPECT_TRUE(readsBack(RpcPayload(a, Protocol::Rpc::kGoogleVerifyPaymentAd,
                                   Wire::PaymentVerification{"remove_ad", "com.quendel.zarvento", ad, std::nullopt}.Write()),
                        Wire::AdPaymentVerified::Read)
                  .success);
  EXPECT_EQ(readsBack(RpcPayload(a, Protocol::Rpc::kBuyRemoveAd, json::object()), Wire::RemoveAdAnswer::Read).ok, "ok");
  // The calls above checked only the payloads; this also reads the envelopes they came in. The
  // returned names are not needed, as this test does not ask for full coverage.
  CheckEveryFrame({&a});
}
