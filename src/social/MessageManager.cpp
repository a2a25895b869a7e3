/*
 * Carries messages between players over chat channels: table chat, play invitations, rematch
 * questions and friend notices. Outgoing calls take the channel of a uid from _chatChannelList,
 * some joining it first, and write the message to it in a task. Incoming messages are queued to
 * the main thread, sorted by their action and posted on the event bus. _currentOpponentId, set by
 * JoinChat, decides whose chat lines are shown and where chat and rematch messages go. The socket
 * is fetched anew for each task, since a reconnection replaces it. A word filter checks chat lines
 * before they are sent.
 */
#include "social/MessageManager.h"

#include <charconv>

#include "DirectMessages.h"
#include "Protocol.h"
#include "WireRead.h"
#include "core/UserModelManager.h"
#include "core/events/ChatMessageResponse.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/PlayWithMeEvent.h"
#include "core/events/ShowDuelloRequest.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/utils/Constants.h"
#include "core/TableManager.h"
#include "net/ucss/HTTPProtocol.h"
#include "net/ucss/UCSS.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/ISocket.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Resources.h"
#include "platform/settings/BuildSettings.h"
#include "screens/IMatchmakingScreen.h"
#include "social/IFriendManager.h"
#include "social/IMessageNetwork.h"
#include "table/ITableScreenFlow.h"

using Utils::Constants;

namespace {

constexpr const char* kMatchIdKey = "match_id";
constexpr const char* kBadWordsResource = "bad";

// The list's text split at every line feed, pieces as they are (the filter drops empty ones).
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find('\n', start);
    // Text after the last line feed is a piece too: "a", a line feed, "b" and a line feed give
    // "a", "b" and an empty piece.
    words.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

void Post(const auto& event) { EventBus::Instance().Post(event); }

}  // namespace

void MessageManager::OnEnable() { EventBus::Instance().Subscribe(this, &MessageManager::OnLogin); }

void MessageManager::Start() {
  // The filter works with the words already in _badWords until the download or the bundled list
  // replaces them.
  _filter.SetWords(_badWords);
  GetBadWords();
}

// --- the forbidden words ----------------------------------------------------------------------

void MessageManager::GetBadWords() {
  // The request may finish after this object is gone. Each callback then finds _alive expired and
  // leaves the object alone.
  std::weak_ptr<bool> alive = _alive;
  Ucss::UCSS::Instance().HTTP().GetString(
      BuildSettings::WebSiteBase() + path,
      [this, alive](const std::string& text, const std::string& id) {
        if (alive.lock()) OnTextDownloaded(text, id);
      },
      [this, alive](const std::string& error, const std::string& id) {
        if (alive.lock()) OnHTTPError(error, id);
      },
      [this, alive](const std::string& id) {
        if (alive.lock()) OnHTTPTimeOut(id);
      },
      kBadWordsTimeOut);
}

void MessageManager::OnTextDownloaded(const std::string& text, const std::string&) { SetBadWords(text); }

void MessageManager::OnHTTPError(const std::string&, const std::string&) { ReadAllWords(); }

// A timeout, unlike an error, also takes its request out of the HTTP layer before falling back to
// the bundled list.
void MessageManager::OnHTTPTimeOut(const std::string& id) {
  Ucss::UCSS::Instance().HTTP().RemoveTransaction(id);
  ReadAllWords();
}

void MessageManager::ReadAllWords() {
  // If the resource is missing as well, the words set earlier stay in force.
  if (auto text = Resources::LoadText(kBadWordsResource)) SetBadWords(*text);
}

void MessageManager::SetBadWords(const std::string& text) {
  _badWords = SplitLines(text);
  _filter.SetWords(_badWords);
}

bool MessageManager::Filter(const std::string& text) const { return _filter.Contains(text); }

// --- channels ---------------------------------------------------------------------------------

void MessageManager::OnLogin(const LoginResponse&) { ListenToChannels(); }

// Installs the handler once per socket. Login and each load of the friend list both come here: a
// socket already listened to is skipped, a new one gets the handler. _listenedSocket is weak, so
// remembering a socket does not keep it alive.
void MessageManager::ListenToChannels() {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  if (!socket || _listenedSocket.lock() == socket) return;
  _listenedSocket = socket;
  std::weak_ptr<bool> alive = _alive;
  socket->SetOnReceivedChannelMessage([this, alive](const ChannelMessage& message) {
    // Content and sender are copied because message is only a reference, and the queued work may
    // run after this handler has returned.
    MainThreadDispatcher::Enqueue([this, alive, content = message.content, sender = message.senderId] {
      if (alive.lock()) ParseAndFireEventFromSilentChat(content, sender);
    });
  });
}

void MessageManager::LinkAllFriends(const std::vector<Friend>& friends, bool isFirst) {
  // Starting from an empty map drops channels of people who are no longer friends and ids from an
  // earlier socket. The entries come back one by one as the joins complete.
  _chatChannelList.clear();
  for (const Friend& f : friends)
    if (f.state == Protocol::kFriendMutual) LinkWithPrivateChat(f.user.id, false);
  // The handler belongs to the socket; a newer socket gets it whatever isFirst says.
  (void)isFirst;
  ListenToChannels();
}

void MessageManager::LinkWithPrivateChat(const std::string& id, bool forPreFriend) {
  if (id.empty()) return;
  StartTask(JoinChannel(id, forPreFriend));
}

// The uid is taken by value: the coroutine can outlive the call, and a reference to the caller's
// string could dangle after the wait. The other routines here do the same.
Task MessageManager::JoinChannel(std::string uid, bool forPreFriend) {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  if (!socket) co_return;
  auto joined = co_await socket->JoinChat(uid);
  if (!joined) co_return;
  // try_emplace keeps an id that another join for the same uid stored first.
  _chatChannelList.try_emplace(uid, joined.value().id);
  if (forPreFriend) SendPreFriendRequest(uid);
}

// Text that is not an object, or whose action matches no branch, is dropped without a word to the
// sender.
void MessageManager::ParseAndFireEventFromSilentChat(const std::string& content, const std::string& senderId) {
  auto message = Wire::Tolerant::ParseObject(content);
  if (!message) return;
  const std::string action = Wire::DirectMessageAction(*message);
  const bool fromMe = senderId == UserModelManager::UserId();
  if (action == Wire::DirectAction::kChat) {
    // Any player may open a channel with any other: only the table's two players fill its
    // balloons, so a third one cannot speak in the opponent's name.
    if (fromMe || (!_currentOpponentId.empty() && senderId == _currentOpponentId))
      SendMessageToBalloons(content, senderId);
  } else if (action == Wire::DirectAction::kPlay) {
    // An invitation must be addressed to this player, and the player must be online. One that
    // fails this test or those below is dropped with no answer to the sender.
    auto play = Wire::PlayInvitation::Read(*message);
    if (play.to != UserModelManager::UserId() || UserModelManager::GetPlayerStatus() != PlayerStatus::Online) return;
    // A setting never saved counts as on, so invitations are shown until the player turns them
    // off.
    const bool invitesOn =
        PlayerPrefs::GetString(Constants::GAME_INVITE_KEY, Constants::SWITCH_ON) == Constants::SWITCH_ON;
    if (!invitesOn || (mm && mm->IsActive()) || (um && um->IsActiveGameArea())) return;
    Post(PlayWithMeEvent(senderId, play.sender, play.bet, play.roomId, play.senderPp, play.lobby.value_or("")));
  } else if (action == Wire::DirectAction::kDuelloRequest && !fromMe) {
    // While one of these two is active, the question goes to RejectDuelloRequest and no popup
    // event is posted.
    if ((mm && mm->IsActive()) || (um && um->IsActiveGameArea())) {
      RejectDuelloRequest();
      return;
    }
    auto request = Wire::DuelloRequest::Read(*message);
    Post(ShowDuelloRequest(request.name, request.ppUrl, senderId, std::to_string(TableManager::CurrentRoomId())));
  } else if (action == Wire::DirectAction::kDuelloResponse && !fromMe) {
    // Only the player asked can refuse: the refusal takes the player off the table, and any
    // player may write to any other.
    if (_duelloAskedOf.empty() || senderId != _duelloAskedOf) return;
    // Clearing it makes one question take one refusal: a second one from the same player fails the
    // test above. The loading event then takes down the cover that SendDuelloRequest put up.
    _duelloAskedOf.clear();
    Post(LoadingEvent(false, kLoadingText));
    Post(ShowDuelloResponse());
  }
}

void MessageManager::SendMessageToBalloons(const std::string& content, const std::string& senderId) {
  auto message = Wire::Tolerant::ParseObject(content);
  if (!message) return;
  PistiLogger::Log("Chat Message Received. Sender Id : " + senderId + " Content : " + content);
  // The flag is true for the player's own lines, which come back through the channel like the
  // opponent's.
  Post(ChatMessageResponse(Wire::ChatLine::Read(*message).message, senderId == UserModelManager::UserId()));
}

// --- the in-table chat ------------------------------------------------------------------------

void MessageManager::JoinChat(const std::string& opponentId) {
  // Stored even when no join follows, because chat, rematch and EndChat all go by this id. A bot
  // has no channel to join, and a friend's is usually open already from LinkAllFriends.
  _currentOpponentId = opponentId;
  _duelloAskedOf.clear();  // a new match: any rematch question is over
  if (opponentId.empty() || HasChannel(opponentId) || UserModelManager::IsBot(opponentId)) return;
  StartTask(JoinOpponentChannel(opponentId));
}

// A failed join leaves no entry in the map. A later chat line makes its own attempt to join, but
// SendDuelloRequest does nothing without a channel.
Task MessageManager::JoinOpponentChannel(std::string uid) {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  if (!socket) co_return;
  auto joined = co_await socket->JoinChat(uid);
  if (!joined) co_return;
  PistiLogger::Log("Chat Joined. Id : " + joined.value().id);
  _chatChannelList.try_emplace(uid, joined.value().id);
}

// Only a stranger's channel is left and forgotten. A friend's stays in the map, where play
// invitations look for it.
void MessageManager::EndChat() {
  if (_currentOpponentId.empty()) return;
  if (UserModelManager::IsBot(_currentOpponentId)) {
    PistiLogger::Log("Game end. Chat ending. This is bot.");
    return;
  }
  if (fm && fm->IsMyFriend(_currentOpponentId)) {
    PistiLogger::Log("Game end. Chat ending. This is my friend.");
    _currentOpponentId.clear();
    return;
  }
  auto channel = _chatChannelList.find(_currentOpponentId);
  if (channel == _chatChannelList.end()) return;
  PistiLogger::Log("Game end. Chat ending. This is foreign player.");
  // The leave comes before the erase, which would invalidate the iterator that holds the channel
  // id.
  if (std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr) socket->LeaveChat(channel->second);
  _chatChannelList.erase(channel);
  _currentOpponentId.clear();
}

void MessageManager::SendChatMessage(const std::string& text) {
  if (text.empty()) return;
  if (_currentOpponentId.empty() || UserModelManager::IsBot(_currentOpponentId) || Filter(text)) {
    // Shown to the player only; nothing is sent. The opponent's channel stays: a line kept
    // back must not take the rematch request's way away.
    Post(ChatMessageResponse(text, true));
    return;
  }
  // The channel is joined afresh for every line.
  _chatChannelList.erase(_currentOpponentId);
  StartTask(SendChatRoutine(_currentOpponentId, text));
}

// The opponent can change while the join is awaited. The text is then dropped instead of being
// written to the next opponent.
Task MessageManager::SendChatRoutine(std::string opponentId, std::string text) {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  if (!socket) co_return;
  auto joined = co_await socket->JoinChat(opponentId);
  if (!joined) co_return;
  // Must be stored before the write, which looks the channel up in the map.
  _chatChannelList.try_emplace(opponentId, joined.value().id);
  // The player's own balloon comes when the channel delivers the line back.
  if (opponentId == _currentOpponentId) WriteMessageToChatChannel(text);
}

void MessageManager::WriteMessageToChatChannel(const std::string& text) {
  if (_currentOpponentId.empty() || !HasChannel(_currentOpponentId)) return;
  StartTask(WriteRoutine(_currentOpponentId, Wire::ChatLine{text}.Write().dump()));
}

// Looks the channel up when it runs instead of taking an id, and sends nothing when the socket or
// the channel is gone. The outcome of the write is not passed on.
Task MessageManager::WriteRoutine(std::string uid, std::string content) {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  auto channel = _chatChannelList.find(uid);
  if (!socket || channel == _chatChannelList.end()) co_return;
  co_await socket->WriteChatMessage(channel->second, content);
}

// --- rematch, play and friend requests --------------------------------------------------------

void MessageManager::SendDuelloRequest() {
  if (_currentOpponentId.empty() || !HasChannel(_currentOpponentId) || !nm) return;
  Post(LoadingEvent(true, kWaitingText));
  PistiLogger::Log("Make duello request sending opponent.");
  // The opponent is copied because _currentOpponentId may change before the table is ready, and
  // the question must go to the player it was meant for.
  const std::string opponentId = _currentOpponentId;
  std::weak_ptr<bool> alive = _alive;
  // The table is created first and the question is written only after that succeeds, so an
  // opponent who accepts finds a table to join. The two true arguments mark this player as the
  // creator and the game as a rematch.
  nm->PlayMatchWithFriend(TableManager::CurrentRoomId(), UserModelManager::UserId(), true, true, "", "")
      .Then([this, alive, opponentId](const Result<bool>& created) {
        if (!alive.lock() || !created || !created.value()) return;
        // Recorded before the message is written, since a refusal is accepted only from this uid
        // and must not arrive ahead of it.
        _duelloAskedOf = opponentId;
        StartTask(WriteRoutine(opponentId, Wire::DuelloRequest{UserModelManager::UserName(), UserModelManager::PpUrl()}
                                               .Write()
                                               .dump()));
      });
}

void MessageManager::RejectDuelloRequest() {
  // The answer goes to the current opponent, so without one, or without a channel to that player,
  // nothing is written.
  if (_currentOpponentId.empty() || !HasChannel(_currentOpponentId)) return;
  PistiLogger::Log("Duello request reject.");
  StartTask(WriteRoutine(_currentOpponentId, Wire::DuelloResponse{}.Write().dump()));
}

void MessageManager::SendPlayToFriend(const std::string& uid, const std::string& bet, int roomId) {
  if (uid.empty()) return;
  Wire::PlayInvitation play{uid, std::to_string(roomId), bet, UserModelManager::UserName(), UserModelManager::PpUrl(),
                            std::nullopt};
  // The lobby field is filled only when the table was reached from the lobby and a match id is
  // saved. Otherwise it stays unset, which the receiving side reads as empty text.
  if (TableManager::FromLobby() && PlayerPrefs::HasKey(kMatchIdKey)) play.lobby = PlayerPrefs::GetString(kMatchIdKey);
  StartTask(SendPlayRoutine(uid, play.Write().dump()));
}

Task MessageManager::SendPlayRoutine(std::string uid, std::string content) {
  // A friend added since the last list load has no channel yet: it is joined now.
  if (!HasChannel(uid)) {
    std::shared_ptr<ISocket> joining = nm ? nm->Socket() : nullptr;
    if (!joining) co_return;
    auto joined = co_await joining->JoinChat(uid);
    if (!joined) co_return;
    _chatChannelList.try_emplace(uid, joined.value().id);
  }
  // Looked up after the possible wait, because the map may have changed meanwhile; the socket is
  // fetched again for the same reason.
  auto channel = _chatChannelList.find(uid);
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  if (!socket || channel == _chatChannelList.end()) co_return;
  co_await socket->WriteChatMessage(channel->second, content);
}

void MessageManager::AcceptPlayRequest(const std::string& uid, const std::string& roomId, const std::string& matchId) {
  if (!nm) return;
  int room = 0;
  // The whole text must be a number that names a known table: "" and "12a" fail the parse, and a
  // well-formed number with no table fails the last test.
  auto [end, ec] = std::from_chars(roomId.data(), roomId.data() + roomId.size(), room);
  if (ec != std::errc() || end != roomId.data() + roomId.size() || !TableManager::GetTable(room)) {
    // An invitation naming no room of the catalogue: nothing to join (and no chip warning for
    // a room that does not exist); the cover the popup put up goes.
    Post(LoadingEvent(false, kLoadingText));
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  // Both flags are false, as the player joins the inviter's table and it is no rematch. The
  // loading event follows only a successful join; the callback captures no this, since posting
  // needs none.
  nm->PlayMatchWithFriend(room, uid, false, false, "", matchId).Then([alive](const Result<bool>& joined) {
    if (alive.lock() && joined && joined.value()) Post(LoadingEvent(true, kLoadingText));
  });
}

void MessageManager::SendPreFriendRequest(const std::string& uid) { StartTask(SendPreFriendRoutine(uid)); }

// JoinChannel stores the channel before it starts this, so the lookup normally finds it.
Task MessageManager::SendPreFriendRoutine(std::string uid) {
  std::shared_ptr<ISocket> socket = nm ? nm->Socket() : nullptr;
  auto channel = _chatChannelList.find(uid);
  if (!socket || channel == _chatChannelList.end()) co_return;
  // Built before the wait: a temporary inside a co_await expression is not safe with this compiler.
  const std::string content = Wire::PreFriend{uid, UserModelManager::UserId()}.Write().dump();
  auto sent = co_await socket->WriteChatMessage(channel->second, content);
  // The friend is added only after the notice has been written; if the write fails, nothing is
  // added on this side.
  if (sent && fm) fm->AddFriend({uid});
}

// Also false when no friends manager is linked or no opponent is set.
bool MessageManager::IsFriendCurrentOpponent() const {
  return fm && !_currentOpponentId.empty() && fm->IsMyFriend(_currentOpponentId);
}
