/*
 * Runs the message manager against a scripted socket, a fake match network and a local web server,
 * and checks what it writes to a channel and what it posts on the event bus. Outgoing calls are
 * read back from the bodies the socket has sent; incoming ones are pushed into the socket and seen
 * as events that the fixture collects in vectors. The socket must be connected and the manager's
 * collaborators set before the login event is posted, and a channel must be joined before a chat
 * line or a rematch request can use it. Much of the work is asynchronous, so tests run main loop
 * frames between an action and its check.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DirectMessages.h"
#include "core/UserModelManager.h"
#include "core/events/ChatMessageResponse.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/events/ShowDuelloRequest.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/ScriptedSocket.h"
#include "platform/loop/MainLoop.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/settings/BuildSettings.h"
#include "screens/IMatchmakingScreen.h"
#include "social/IFriendManager.h"
#include "social/IMessageNetwork.h"
#include "social/MessageManager.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"
#include "table/ITableScreenFlow.h"
#include "table/TableScene.h"

using nlohmann::json;

namespace {

constexpr const char* kMe = "me-1";
constexpr const char* kOpponent = "op-2";
// The scripted join answer gives this id whoever the target is, so the tests tell joins apart by
// the target in the request and incoming messages by their sender.
constexpr const char* kChannel = "dm.me-1.op-2";

// Records the request and leaves the answer open: the future stays pending until a test completes
// the promise, which makes the time between asking and being seated visible.
struct FakeMessageNetwork : IMessageNetwork {
  struct Call {
    int roomId;
    std::string uid;
    bool isCreator, isDuello;
    std::string playWithFriend, matchId;
    bool operator==(const Call&) const = default;
  };
  std::shared_ptr<ScriptedSocket> socket;
  std::vector<Call> calls;
  // Grows together with calls, so results[i] answers calls[i].
  std::vector<Promise<bool>> results;
  // Hands out whatever socket is set at that moment, which lets a test swap it to imitate a
  // reconnect.
  std::shared_ptr<ISocket> Socket() const override { return socket; }
  Future<bool> PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                   const std::string& playWithFriend, const std::string& matchId) override {
    calls.push_back({roomId, uid, isCreator, isDuello, playWithFriend, matchId});
    results.emplace_back();
    return results.back().GetFuture();
  }
};

// One object serves as both screens, so two flags are enough to place the player in a match, in
// the search, or in neither.
struct FakeFlow : ITableScreenFlow, IMatchmakingScreen {
  bool gameArea = false;
  bool matchmaking = false;
  bool IsActiveGameArea() const override { return gameArea; }
  bool IsActive() const override { return matchmaking; }
};

struct FakeFriends : IFriendManager {
  std::set<std::string> friends;
  std::vector<std::vector<std::string>> added;
  void Show() override {}
  void Hide() override {}
  bool IsMyFriend(const std::string& uid) const override { return friends.contains(uid); }
  void AddFriend(const std::vector<std::string>& ids) override { added.push_back(ids); }
  void AddLinkFriend(const std::vector<std::string>&) override {}
};

// The tests here use state 0 for a friend, 1 for a request and 3 for a blocked player.
Friend MakeFriend(const std::string& id, int state) {
  Friend f;
  f.user.id = id;
  f.state = state;
  return f;
}

// The join answer is scripted before the socket is handed over, so the first join already finds
// it. The frame lets the connection settle before the manager sees the socket.
std::shared_ptr<ScriptedSocket> ConnectedSocket() {
  auto socket = std::make_shared<ScriptedSocket>();
  socket->Answer("channel_join", {{"id", kChannel}});
  socket->Connect(Session("t", kMe, "ben", false, 0, 0), false, 30);
  MainLoop::Instance().RunFrame();
  return socket;
}

class MessageManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tabletest::ResetTableWorld(kMe);
    // Tests in this file write both keys and TearDown does not delete them. A leftover "0" would
    // silence invitations in the next test, and a leftover match id could turn up in one.
    PlayerPrefs::DeleteKey("is_open_game_invite");
    PlayerPrefs::DeleteKey("match_id");
    TableManager::SetFromLobby(false);
    // Three tables make rooms 0, 1 and 2 the valid ones.
    TableManager::InitializeTables({{"user_data", {{"tables", {"Çaylak-100-1000", "Usta-500-5000", "Kral-1000-10000"}}}}});
    UserModelManager::SetCurrentStatus(PlayerStatus::Online);
    // Split at line breaks this gives three entries, "", "salak" and "", which is the count
    // awaited at the end of SetUp. The empty entries must not match anything, or no chat line
    // would ever be sent.
    server.Serve("/site/bad.txt", {200, "\nsalak\n"});
    BuildSettings::SetServerAddress(server.Url());
    network.socket = ConnectedSocket();
    messages = GameObject::Create("MessageManager")->AddComponent<MessageManager>();
    // The manager gets plain pointers to members of the fixture, so it must be gone before the
    // fixture is.
    messages->nm = &network;
    messages->um = &flow;
    messages->mm = &flow;
    messages->fm = &friends;
    auto& bus = EventBus::Instance();
    bus.Subscribe(this, &MessageManagerTest::OnChat);
    bus.Subscribe(this, &MessageManagerTest::OnPlay);
    bus.Subscribe(this, &MessageManagerTest::OnDuello);
    bus.Subscribe(this, &MessageManagerTest::OnDuelloResponse);
    bus.Subscribe(this, &MessageManagerTest::OnLoading);
    // Gives the new component a frame to start up before the login event, which a manager that is
    // not listening yet would miss.
    MainLoop::Instance().RunFrame();
    bus.Post(LoginResponse());
    // The word list the test server serves.
    EXPECT_TRUE(WaitFor([&] { return messages->BadWords().size() == 3; }));
  }
  // The scene goes first, while the fakes the manager points to still exist. Clearing the bus
  // drops the fixture's own subscriptions, which would otherwise refer to a destroyed object in
  // the next test.
  void TearDown() override {
    Scene::Reset();
    MainLoop::Instance().Reset();
    EventBus::Instance().Clear();
    BuildSettings::Reset();
    Resources::Reset();
  }
  void OnChat(const ChatMessageResponse& e) { chats.emplace_back(e.Message(), e.IsMyMessage()); }
  void OnPlay(const PlayWithMeEvent& e) { plays.push_back(e); }
  void OnDuello(const ShowDuelloRequest& e) { duellos.push_back(e); }
  void OnDuelloResponse(const ShowDuelloResponse&) { ++duelloResponses; }
  void OnLoading(const LoadingEvent& e) { loadings.emplace_back(e.IsActive(), e.Text()); }

  // Several frames, because one call can set off a chain: the join, its answer, and only then the
  // send.
  void Frames() { MainLoop::Instance().RunFrames(3); }
  // The message arrives on the same channel whoever sends it, so the manager can judge it only by
  // sender and content. The content is passed on unparsed, which allows malformed input.
  void Receive(const std::string& sender, const std::string& content) {
    network.socket->PushChannelMessage({kChannel, "m", sender, "name", content, 1});
    Frames();
  }
  // Parses the content of what was sent, for checks where key order does not matter. A body
  // without content counts as an empty object; content that is not JSON would throw.
  std::vector<json> Written() const {
    std::vector<json> contents;
    for (const auto& body : network.socket->SentBodies("channel_message_send"))
      contents.push_back(json::parse(body.value("content", "{}")));
    return contents;
  }
  std::vector<std::string> Joined() const {
    std::vector<std::string> targets;
    for (const auto& body : network.socket->SentBodies("channel_join")) targets.push_back(body.value("target", ""));
    return targets;
  }
  // Makes the given player the current opponent and waits for the channel, which a rematch request
  // needs.
  void StartMatchWith(const std::string& opponent) {
    messages->JoinChat(opponent);
    Frames();
  }

  TestServer server;
  FakeMessageNetwork network;
  FakeFlow flow;
  FakeFriends friends;
  MessageManager* messages = nullptr;
  std::vector<std::pair<std::string, bool>> chats;
  std::vector<PlayWithMeEvent> plays;
  std::vector<ShowDuelloRequest> duellos;
  int duelloResponses = 0;
  std::vector<std::pair<bool, std::string>> loadings;
};

TEST_F(MessageManagerTest, ChatLineIsSentOnceAndShownWhenTheChannelDeliversItToEitherSide) {
  StartMatchWith(kOpponent);
  EXPECT_EQ(Joined(), std::vector<std::string>{kOpponent});
  messages->SendChatMessage("merhaba <b>dostum</b>");
  Frames();
  // The channel is joined again for the line, and the line goes out in the agreed key order.
  EXPECT_EQ(Joined(), (std::vector<std::string>{kOpponent, kOpponent}));
  auto sent = network.socket->SentBodies("channel_message_send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value("channel_id", ""), kChannel);
  // Compared as text, since parsing would hide a change in key order.
  EXPECT_EQ(sent[0].value("content", ""), R"({"message":"merhaba <b>dostum</b>","action":"chat"})");
  EXPECT_TRUE(chats.empty()) << "the own balloon waits for the channel's copy";

  Receive(kMe, sent[0].value("content", ""));
  // The space after \x01 also ends the escape; a hex digit in that place would be read as part of
  // it. Only the control character is dropped, so the space survives in "selam sana".
  Receive(kOpponent, Wire::ChatLine{"selam\x01 sana"}.Write().dump());
  // A third player's channel does not reach the table's balloons.
  Receive("x-3", Wire::ChatLine{"ben de buradayım"}.Write().dump());
  // Shown as text: markup stays as typed, control characters are dropped.
  EXPECT_EQ(chats, (std::vector<std::pair<std::string, bool>>{{"merhaba <b>dostum</b>", true}, {"selam sana", false}}));
}

TEST_F(MessageManagerTest, LineToABotOrWithAForbiddenWordStaysWithThePlayer) {
  // The line to the bot is harmless, so only the recipient can hold it back. The other four go to
  // a real opponent and show that the filter finds the word inside a sentence, across spaces, in
  // either case and next to punctuation.
  struct Case {
    std::string opponent, line;
  } cases[] = {
      {std::string(kMe) + "7", "merhaba"},  // a bot's id is the player's own with one more character
      {kOpponent, "sen salak mısın"},
      {kOpponent, "s a  l a k"},
      {kOpponent, "SALAK"},
      {kOpponent, "SaLaK!"},
  };
  for (const auto& c : cases) {
    chats.clear();
    network.socket->ClearSent();
    StartMatchWith(c.opponent);
    messages->SendChatMessage(c.line);
    Frames();
    EXPECT_TRUE(network.socket->SentBodies("channel_message_send").empty()) << c.line;
    // The channel delivers nothing here, so the player's balloon must come straight from
    // SendChatMessage, exactly once and with the text unchanged.
    EXPECT_EQ(chats, (std::vector<std::pair<std::string, bool>>{{c.line, true}})) << c.line;
  }
  // A line kept back leaves the opponent's channel in place: the rematch request still goes.
  EXPECT_TRUE(messages->HasChannel(kOpponent));
  messages->SendDuelloRequest();
  EXPECT_EQ(network.calls.size(), 1u);
}

TEST_F(MessageManagerTest, ReceivedSignallingBecomesEventsOnlyWhereThePlayerCanAnswer) {
  StartMatchWith(kOpponent);
  // A rematch request carries no room of its own, so the event is expected to name this one, "0".
  // An invitation brings its room along, here "1".
  TableManager::SetCurrentRoom(0);
  const std::string play = Wire::PlayInvitation{kMe, "1", "500", "Ali", "http://p/a", "m9"}.Write().dump();
  const std::string playForOther = Wire::PlayInvitation{"x-3", "1", "500", "Ali", "", std::nullopt}.Write().dump();
  const std::string duello = Wire::DuelloRequest{"Ali", "http://p/a"}.Write().dump();
  const std::string refusal = Wire::DuelloResponse{}.Write().dump();

  // The accepted case comes first. After it one obstacle at a time is put up and removed again, so
  // each silent message can be traced to a single cause.
  Receive(kOpponent, play);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].SenderUid(), kOpponent);
  EXPECT_EQ(plays[0].DisplayName(), "Ali");
  EXPECT_EQ(plays[0].Bet(), "500");
  EXPECT_EQ(plays[0].RoomId(), "1");
  EXPECT_EQ(plays[0].SenderPpUrl(), "http://p/a");
  EXPECT_EQ(plays[0].MatchId(), "m9");

  // No invitation popup for someone else, in a match, in the search, or with invitations off.
  Receive(kOpponent, playForOther);
  flow.gameArea = true;
  Receive(kOpponent, play);
  flow.gameArea = false;
  flow.matchmaking = true;
  Receive(kOpponent, play);
  flow.matchmaking = false;
  UserModelManager::SetCurrentStatus(PlayerStatus::InGame);
  Receive(kOpponent, play);
  UserModelManager::SetCurrentStatus(PlayerStatus::Online);
  // Stays off for the rest of the test, so the rematch request accepted further down also shows
  // that this setting does not affect rematches.
  PlayerPrefs::SetString("is_open_game_invite", "0");
  Receive(kOpponent, play);
  EXPECT_EQ(plays.size(), 1u);
  EXPECT_TRUE(Written().empty()) << "an invitation is never answered";

  // A rematch request during a match is refused at once; on the end screen it asks the player.
  flow.gameArea = true;
  Receive(kOpponent, duello);
  EXPECT_TRUE(duellos.empty());
  ASSERT_EQ(Written().size(), 1u);
  EXPECT_EQ(Written()[0], json::parse(refusal));
  flow.gameArea = false;
  Receive(kOpponent, duello);
  ASSERT_EQ(duellos.size(), 1u);
  EXPECT_EQ(duellos[0].Username(), "Ali");
  EXPECT_EQ(duellos[0].PpUrl(), "http://p/a");
  EXPECT_EQ(duellos[0].Uid(), kOpponent);
  EXPECT_EQ(duellos[0].RoomId(), "0");

  // The player's own messages come back through the channel and cause nothing; nor does noise.
  for (const std::string& own : {duello, refusal}) Receive(kMe, own);
  // Text that does not parse, JSON that is not an object, an action without effect here, and an
  // action that is not a string: each must be dropped without an exception.
  for (const std::string& noise : {std::string("not json"), std::string("[1]"), std::string(R"({"action":"preFriend"})"),
                                   std::string(R"({"action":5})")})
    Receive(kOpponent, noise);
  EXPECT_EQ(duellos.size(), 1u);
  EXPECT_EQ(duelloResponses, 0);
  EXPECT_TRUE(chats.empty());

  // A refusal when the player asked nobody for a rematch takes nothing away.
  Receive(kOpponent, refusal);
  EXPECT_EQ(duelloResponses, 0);
  EXPECT_TRUE(loadings.empty());
}

TEST_F(MessageManagerTest, RematchRequestOpensTheTableFirstAndAsksOnlyWhenItIsOpen) {
  // Without the opponent's channel (a bot, or never joined) nothing happens at all.
  messages->SendDuelloRequest();
  StartMatchWith(std::string(kMe) + "7");
  messages->SendDuelloRequest();
  EXPECT_TRUE(network.calls.empty());
  EXPECT_TRUE(loadings.empty());

  TableManager::SetCurrentRoom(1);
  StartMatchWith(kOpponent);
  messages->SendDuelloRequest();
  // Checked before the network has answered, so the waiting cover goes up with the press and not
  // with the result.
  EXPECT_EQ(loadings, (std::vector<std::pair<bool, std::string>>{{true, "Rakip Bekleniyor"}}));
  ASSERT_EQ(network.calls.size(), 1u);
  // The player opens the table under their own id as its creator, and the duello flag is set.
  EXPECT_EQ(network.calls[0], (FakeMessageNetwork::Call{1, kMe, true, true, "", ""}));
  network.results[0].Complete(false);
  Frames();
  EXPECT_TRUE(Written().empty()) << "no request for a table that was not opened";

  // A failed attempt must not block the next one; the new request gets its own pending answer,
  // results[1].
  messages->SendDuelloRequest();
  network.results[1].Complete(true);
  Frames();
  auto sent = network.socket->SentBodies("channel_message_send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].value("content", ""),
            (Wire::DuelloRequest{UserModelManager::UserName(), UserModelManager::PpUrl()}.Write().dump()));
  EXPECT_EQ(json::parse(sent[0].value("content", "")).value("action", ""), "duelloRequest");

  // Only the player asked can refuse, once.
  loadings.clear();
  const std::string refusal = Wire::DuelloResponse{}.Write().dump();
  // Comes over the same channel but from a player who was not asked, so the open request must
  // survive it.
  Receive("x-3", refusal);
  EXPECT_EQ(duelloResponses, 0);
  Receive(kOpponent, refusal);
  // The first refusal uses up the request; this repeat finds none open and changes neither the
  // count nor the loading cover.
  Receive(kOpponent, refusal);
  EXPECT_EQ(duelloResponses, 1);
  EXPECT_EQ(loadings, (std::vector<std::pair<bool, std::string>>{{false, "YÜKLENİYOR"}}));

  // The refusal goes to the current opponent only while its channel is kept.
  messages->RejectDuelloRequest();
  Frames();
  // One is the rematch request sent earlier and the other this refusal.
  EXPECT_EQ(Written().size(), 2u);
  // The opponent is not in the friend set, so ending the chat gives up the channel and the next
  // refusal has nowhere to go.
  messages->EndChat();
  messages->RejectDuelloRequest();
  Frames();
  EXPECT_EQ(Written().size(), 2u);
}

TEST_F(MessageManagerTest, AcceptingJoinsTheInvitersTableAndShowsLoadingOnlyOnceSeated) {
  // A room outside the catalogue joins nothing and takes the popup's loading cover away.
  for (const char* room : {"7", "-1", "1x", ""}) messages->AcceptPlayRequest(kOpponent, room, "");
  EXPECT_TRUE(network.calls.empty());
  // Four rooms, four covers removed. With rooms 0 to 2 valid, 7 and -1 are out of range, and "1x"
  // must not be read as 1.
  EXPECT_EQ(loadings, (std::vector<std::pair<bool, std::string>>(4, {false, "YÜKLENİYOR"})));
  loadings.clear();

  messages->AcceptPlayRequest(kOpponent, "2", "m9");
  messages->AcceptPlayRequest(kOpponent, "1", "");
  ASSERT_EQ(network.calls.size(), 2u);
  // Unlike the rematch, this joins as a guest: the id is the inviter's and both flags are false.
  // The match id is passed on, or stays empty if the invitation had none.
  EXPECT_EQ(network.calls[0], (FakeMessageNetwork::Call{2, kOpponent, false, false, "", "m9"}));
  EXPECT_EQ(network.calls[1], (FakeMessageNetwork::Call{1, kOpponent, false, false, "", ""}));
  // No frame runs before the checks, so the cover has to follow directly from completing the
  // result. A failed join shows none.
  network.results[0].Complete(false);
  EXPECT_TRUE(loadings.empty());
  network.results[1].Complete(true);
  EXPECT_EQ(loadings, (std::vector<std::pair<bool, std::string>>{{true, "YÜKLENİYOR"}}));
}

TEST_F(MessageManagerTest, PlayInvitationNamesTheLobbyTableOnlyWhenThePlayerSitsAtOne) {
  // No channel with this friend yet: it is joined for the invitation.
  messages->SendPlayToFriend(kOpponent, "500", 1);
  Frames();
  // A saved match id alone must not change the invitation, which is why the second message equals
  // the first. Only with the lobby flag set as well does the third one carry "lobby":"m7".
  PlayerPrefs::SetString("match_id", "m7");
  messages->SendPlayToFriend(kOpponent, "500", 1);
  TableManager::SetFromLobby(true);
  messages->SendPlayToFriend(kOpponent, "1000", 2);
  Frames();
  // Three invitations but one join: the later two reuse the channel.
  EXPECT_EQ(Joined(), std::vector<std::string>{kOpponent});
  auto sent = network.socket->SentBodies("channel_message_send");
  ASSERT_EQ(sent.size(), 3u);
  const std::string name = UserModelManager::UserName(), pp = UserModelManager::PpUrl();
  // The part common to all three messages; it stops right after the opening quote of the room
  // number, so the expected strings continue with 1 or 2.
  const std::string head = R"({"action":"play","to":"op-2","roomId":")";
  EXPECT_EQ(sent[0].value("content", ""), head + R"(1","bet":"500","sender":")" + name + R"(","senderPp":")" + pp + R"("})");
  EXPECT_EQ(sent[1].value("content", ""), sent[0].value("content", ""));
  EXPECT_EQ(sent[2].value("content", ""),
            head + R"(2","bet":"1000","sender":")" + name + R"(","senderPp":")" + pp + R"(","lobby":"m7"})");
}

TEST_F(MessageManagerTest, LeavingTheTableKeepsFriendsChannelsAndTheLastBotOnly) {
  StartMatchWith(kOpponent);
  messages->EndChat();
  auto left = network.socket->SentBodies("channel_leave");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].value("channel_id", ""), kChannel);
  EXPECT_FALSE(messages->HasChannel(kOpponent));
  EXPECT_EQ(messages->CurrentOpponentId(), "");

  friends.friends = {"fr-3"};
  // Only the entry with state 0 is joined; the request and the blocked player get no channel.
  messages->LinkAllFriends({MakeFriend("fr-3", 0), MakeFriend("req-4", 1), MakeFriend("blk-5", 3)}, true);
  Frames();
  EXPECT_EQ(Joined(), (std::vector<std::string>{kOpponent, "fr-3"}));
  StartMatchWith("fr-3");
  EXPECT_TRUE(messages->IsFriendCurrentOpponent());
  // For a friend only the role of current opponent ends. The channel stays, so invitations can
  // still travel over it.
  messages->EndChat();
  EXPECT_TRUE(messages->HasChannel("fr-3"));
  EXPECT_EQ(messages->CurrentOpponentId(), "");

  const std::string bot = std::string(kMe) + "9";
  StartMatchWith(bot);
  messages->EndChat();
  // A bot has no channel to leave, so the number of leaves is still the one from the first
  // opponent, but its id remains as the current opponent.
  EXPECT_EQ(messages->CurrentOpponentId(), bot);
  EXPECT_EQ(network.socket->SentBodies("channel_leave").size(), 1u);
}

TEST_F(MessageManagerTest, PreFriendNoteGoesBeforeTheFriendRequest) {
  messages->LinkWithPrivateChat("new-6", true);
  Frames();
  ASSERT_EQ(Written().size(), 1u);
  EXPECT_EQ(network.socket->SentBodies("channel_message_send")[0].value("content", ""),
            R"({"action":"preFriend","to":"new-6","from":"me-1"})");
  // One call produces both the note on the channel and a single friend request for the same id.
  EXPECT_EQ(friends.added, (std::vector<std::vector<std::string>>{{"new-6"}}));
}

TEST_F(MessageManagerTest, ANewSocketAfterReconnectingDeliversChannelMessagesToo) {
  StartMatchWith(kOpponent);
  // Receive pushes into whatever socket the fake holds, so from here on messages arrive on the new
  // one only.
  network.socket = ConnectedSocket();
  // The login event is what makes the manager listen on the new socket. The opponent is not joined
  // again, yet the line is still recognised as theirs.
  EventBus::Instance().Post(LoginResponse());
  Receive(kOpponent, Wire::ChatLine{"yine ben"}.Write().dump());
  EXPECT_EQ(chats, (std::vector<std::pair<std::string, bool>>{{"yine ben", false}}));
}

TEST_F(MessageManagerTest, WordListFallsBackToTheShippedOneWhenTheSiteFails) {
  Resources::RegisterText("bad", "kaka\r\nsalak\r\n");
  for (int status : {404, 500}) {
    // Puts a list of two entries, "eski" and "", in place first. The wait for three entries can
    // then end only when the fallback list has really been loaded, in both rounds.
    messages->OnTextDownloaded("eski\n", "");
    server.Serve("/site/bad.txt", {status, "error"});
    messages->GetBadWords();
    ASSERT_TRUE(WaitFor([&] { return messages->BadWords().size() == 3; })) << status;
    // The split is at the line feed alone, so the carriage returns stay in the stored words, and
    // the matching has to cope with them.
    EXPECT_EQ(messages->BadWords(), (std::vector<std::string>{"kaka\r", "salak\r", ""})) << status;
    // The CRLF file's words are found.
    EXPECT_TRUE(messages->Filter("KAKA")) << status;
    // The old word no longer matches, so the fallback replaces the list and does not add to it.
    EXPECT_FALSE(messages->Filter("eski")) << status;
  }
}

}  // namespace
