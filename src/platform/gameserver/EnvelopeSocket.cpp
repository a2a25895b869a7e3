/*
 * Turns each socket call into a JSON envelope, and turns received frames back into results or
 * events. A call builds its body with a Wire request type and passes it to the subclass's Send;
 * the raw JSON Future that comes back is converted by Map or Done. On the transport side,
 * AddPending files a promise under a fresh cid, and HandleFrame looks that cid up to complete the
 * promise through the main loop. Frames without a cid go to HandlePush, which raises events. The
 * pending map and the cid counter have no lock, so everything that touches them must stay on one
 * thread.
 */
#include "platform/gameserver/EnvelopeSocket.h"

#include "AccountMessages.h"
#include "Envelope.h"
#include "Protocol.h"
#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/GameServerLog.h"

using nlohmann::json;

namespace {
// Maps the answer body to the call's value; main loop only, like every Future.
template <class T, class Read>
Future<T> Map(const Future<json>& answer, Read read) {
  // The handler keeps its own copy of the promise, since this function returns before the answer
  // arrives. An error is passed on without calling `read`, so a reader only sees the body of a
  // successful answer.
  Promise<T> promise;
  answer.Then([promise, read](const Result<json>& r) {
    if (!r) promise.Complete(r.error());
    else promise.Complete(read(r.value()));
  });
  return promise.GetFuture();
}

Future<Unit> Done(const Future<json>& answer) {
  return Map<Unit>(answer, [](const json&) { return Unit{}; });
}

// Add, delete and block share this body, so the envelope key alone tells the server which one is
// meant.
json Ids(const std::vector<std::string>& ids) { return Wire::FriendIdsRequest{ids}.Write(); }
}  // namespace

Future<std::string> EnvelopeSocket::Rpc(const std::string& id, std::optional<std::string> payload) {
  // An RPC answer comes back under the same key as its request, unlike JoinMatch, which sends
  // kMatchJoin and waits for kMatch.
  return Map<std::string>(Send(Protocol::kRpc, Wire::RpcCall{id, std::move(payload)}.Write(), Protocol::kRpc, true),
                          [](const json& a) { return Wire::RpcAnswer::Read(a).payload; });
}

Future<Match> EnvelopeSocket::JoinMatch(const std::string& matchId, const std::map<std::string, std::string>& metadata) {
  return Map<Match>(Send(Protocol::kMatchJoin, Wire::MatchJoinRequest{matchId, metadata}.Write(), Protocol::kMatch, true),
                    &GameServerJson::ReadMatch);
}

Future<Unit> EnvelopeSocket::LeaveMatch(const std::string& matchId) {
  // An empty answer key together with `true` asks only for an acknowledgement: HandleFrame
  // completes the call with {} or the server's error, and Done drops the body.
  return Done(Send(Protocol::kMatchLeave, Wire::MatchLeaveRequest{matchId}.Write(), "", true));
}

Future<Unit> EnvelopeSocket::SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& data,
                                            const std::vector<Presence>& presences) {
  // The one call here that passes false for expectsAnswer. Its Future tells that the frame was
  // handed over, not that the server accepted it.
  return Done(Send(Protocol::kMatchDataSend, Wire::MatchDataSend{matchId, opCode, data, presences}.Write(), "", false));
}

Future<Unit> EnvelopeSocket::UpdateStatus(const std::string& status) {
  return Done(Send(Protocol::kStatusUpdate, Wire::StatusUpdateRequest{status}.Write(), "", true));
}

Future<std::vector<Presence>> EnvelopeSocket::FollowUsers(const std::vector<std::string>& userIds) {
  return Map<std::vector<Presence>>(
      Send(Protocol::kStatusFollow, Wire::StatusFollowRequest{userIds}.Write(), Protocol::kStatus, true),
      [](const json& a) { return Wire::StatusAnswer::Read(a).presences; });
}

Future<Channel> EnvelopeSocket::JoinChat(const std::string& target, int type, bool persistence, bool hidden) {
  json body = Wire::ChannelJoinRequest{target, type, persistence, hidden}.Write();
  return Map<Channel>(Send(Protocol::kChannelJoin, std::move(body), Protocol::kChannel, true),
                      &GameServerJson::ReadChannel);
}

Future<Unit> EnvelopeSocket::LeaveChat(const std::string& channelId) {
  return Done(Send(Protocol::kChannelLeave, Wire::ChannelLeaveRequest{channelId}.Write(), "", true));
}

Future<ChannelMessageAck> EnvelopeSocket::WriteChatMessage(const std::string& channelId, const std::string& content) {
  json body = Wire::ChannelMessageSendRequest{channelId, content}.Write();
  return Map<ChannelMessageAck>(Send(Protocol::kChannelMessageSend, std::move(body), Protocol::kChannelMessageAck, true),
                                &GameServerJson::ReadChannelMessageAck);
}

Future<NotificationList> EnvelopeSocket::ListNotifications(int limit, const std::string& cursor) {
  json body = Wire::NotificationsListRequest{limit, cursor}.Write();
  return Map<NotificationList>(Send(Protocol::kNotificationsList, std::move(body), Protocol::kNotifications, true),
                               &GameServerJson::ReadNotificationList);
}

Future<Unit> EnvelopeSocket::DeleteNotifications(const std::vector<std::string>& ids) {
  return Done(Send(Protocol::kNotificationsDelete, Wire::NotificationsDeleteRequest{ids}.Write(), "", true));
}

Future<FriendList> EnvelopeSocket::ListFriends(std::optional<int> state, int limit, const std::string& cursor) {
  json body = Wire::FriendsListRequest{state, limit, cursor}.Write();
  return Map<FriendList>(Send(Protocol::kFriendsList, std::move(body), Protocol::kFriends, true),
                         &GameServerJson::ReadFriendList);
}

Future<Unit> EnvelopeSocket::AddFriends(const std::vector<std::string>& ids) {
  return Done(Send(Protocol::kFriendsAdd, Ids(ids), "", true));
}

Future<Unit> EnvelopeSocket::DeleteFriends(const std::vector<std::string>& ids) {
  return Done(Send(Protocol::kFriendsDelete, Ids(ids), "", true));
}

Future<Unit> EnvelopeSocket::BlockFriends(const std::vector<std::string>& ids) {
  return Done(Send(Protocol::kFriendsBlock, Ids(ids), "", true));
}

Future<LeaderboardRecordList> EnvelopeSocket::ListLeaderboardRecords(const std::string& leaderboardId, int limit,
                                                                     const std::string& cursor) {
  json body = Wire::LeaderboardRecordsListRequest{leaderboardId, limit, cursor}.Write();
  return Map<LeaderboardRecordList>(
      Send(Protocol::kLeaderboardRecordsList, std::move(body), Protocol::kLeaderboardRecords, true),
      &GameServerJson::ReadLeaderboardRecordList);
}

Future<Unit> EnvelopeSocket::UpdateAccount(std::optional<std::string> displayName, std::optional<std::string> avatarUrl) {
  return Done(Send(Protocol::kAccountUpdate, Wire::AccountUpdateRequest{displayName, avatarUrl}.Write(), "", true));
}

Future<Unit> EnvelopeSocket::LinkSocial(const std::string& token, bool import) {
  return Done(Send(Protocol::kLinkSocial, Wire::LinkSocialRequest{token, import}.Write(), "", true));
}

Future<Unit> EnvelopeSocket::UnlinkSocial(const std::string& token) {
  // Unlinking reuses the link request, with no import value set.
  return Done(Send(Protocol::kUnlinkSocial, Wire::LinkSocialRequest{token, std::nullopt}.Write(), "", true));
}

// --- transport side ---------------------------------------------------------------------------

std::string EnvelopeSocket::AddPending(Promise<json> promise, std::string_view answerKey) {
  // The cids run "1", "2", "3" and so on. The counter does not restart when FailPending empties
  // the map, so a late answer to a failed call cannot match a newer one.
  std::string cid = std::to_string(_nextCid++);
  _pending.emplace(cid, PendingCall{std::move(promise), std::string(answerKey)});
  return cid;
}

void EnvelopeSocket::FailPending(const Error& error) {
  // The map is emptied before any completion is queued. The clear() is needed because a moved-from
  // map is only promised to be valid, not empty.
  auto pending = std::move(_pending);
  _pending.clear();
  // Each waiting call gets its own copy of the error, queued for the main loop rather than
  // completed here.
  for (auto& [cid, call] : pending) CompleteOnMainLoop(call.promise, Result<json>(error));
}

std::string EnvelopeSocket::EnvelopeText(std::string_view key, const json& body, const std::string& cid) {
  // Text the player typed may hold invalid UTF-8; it is replaced rather than thrown on.
  return Wire::EnvelopeText(key, body, cid.empty() ? std::nullopt : std::optional(cid));
}

namespace {
Error ReadError(const json& value) {
  auto answer = Wire::ErrorAnswer::Read(value);
  return {answer.message, answer.code};
}
}  // namespace

void EnvelopeSocket::HandleFrame(std::string_view text) {
  // The last argument turns parse exceptions off: bad JSON gives a discarded value instead. This
  // matters because the call stands outside the try block below.
  json envelope = json::parse(text.begin(), text.end(), nullptr, false);
  if (envelope.is_discarded() || !envelope.is_object()) {
    GameServerLog::Write("Dropped a frame that is not a JSON object (" + std::to_string(text.size()) + " bytes)");
    return;
  }
  try {
    // The presence of a cid is what separates an answer from a push.
    auto cid = envelope.find(Protocol::kCid);
    if (cid == envelope.end()) {
      HandlePush(envelope);
      return;
    }
    // The server may echo the cid as text or as an integer: "7" and 7 both look up "7". Any other
    // type gives an empty id, which AddPending never issues, so the frame is dropped just below.
    std::string id = cid->is_string() ? cid->get<std::string>()
                     : cid->is_number_integer() ? std::to_string(cid->get<std::int64_t>())
                                                : std::string();
    auto it = _pending.find(id);
    if (it == _pending.end()) {
      GameServerLog::Write("Dropped an answer that matches no waiting call");
      return;
    }
    // The call leaves the map before it is completed, so a repeated answer with the same cid finds
    // nothing and the promise is completed once.
    PendingCall call = std::move(it->second);
    _pending.erase(it);
    // Looked at before the answer key: an envelope that carries both counts as a failure.
    if (auto error = envelope.find(Protocol::kError); error != envelope.end()) {
      CompleteOnMainLoop(call.promise, Result<json>(ReadError(*error)));
      return;
    }
    // Stays {} when the call named no answer key, or when the value under that key is missing or
    // not an object. The call then still succeeds, and its reader works from an empty object.
    json body = json::object();
    if (!call.answerKey.empty()) {
      auto answer = envelope.find(call.answerKey);
      if (answer != envelope.end() && answer->is_object()) body = std::move(*answer);
    }
    CompleteOnMainLoop(call.promise, Result<json>(std::move(body)));
  } catch (const std::exception& e) {
    // A handler of the game threw; the socket must go on reading.
    GameServerLog::Write(std::string("A socket event handler failed: ") + e.what());
  }
}

void EnvelopeSocket::HandlePush(const json& envelope) {
  // Points into the envelope rather than copying, so the result is valid only while the envelope
  // lives. A key whose value is not an object counts as absent.
  auto body = [&](std::string_view key) -> const json* {
    auto it = envelope.find(key);
    return it != envelope.end() && it->is_object() ? &*it : nullptr;
  };
  // The chain stops at the first key found, so one envelope raises one kind of event even if it
  // holds several keys.
  if (const json* b = body(Protocol::kMatchData)) RaiseMatchState(GameServerJson::ReadMatchState(*b));
  else if (const json* b = body(Protocol::kMatchPresenceEvent)) RaiseMatchPresence(GameServerJson::ReadMatchPresenceEvent(*b));
  else if (const json* b = body(Protocol::kStatusPresenceEvent)) RaiseStatusPresence(GameServerJson::ReadStatusPresenceEvent(*b));
  else if (const json* b = body(Protocol::kChannelMessage)) RaiseChannelMessage(GameServerJson::ReadChannelMessage(*b));
  else if (const json* b = body(Protocol::kNotifications)) {
    // One envelope can carry several notifications; three entries raise three events, in list
    // order.
    for (const auto& n : GameServerJson::ReadNotificationList(*b).notifications) RaiseNotification(n);
  } else if (auto error = envelope.find(Protocol::kError); error != envelope.end()) {
    // An error without a cid belongs to no waiting call, so it is raised as an event instead of
    // failing a promise.
    RaiseError(ReadError(*error));
  }
  // Anything else is a message this client does not know: ignored, as the contract says.
}
