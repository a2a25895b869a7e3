#include "platform/gameserver/EnvelopeSocket.h"

#include "Protocol.h"
#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/GameServerLog.h"

using nlohmann::json;

namespace {
// Maps the answer body to the call's value; main loop only, like every Future.
template <class T, class Read>
Future<T> Map(const Future<json>& answer, Read read) {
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

json Ids(const std::vector<std::string>& ids) { return json{{"ids", ids}}; }
}  // namespace

Future<std::string> EnvelopeSocket::Rpc(const std::string& id, std::optional<std::string> payload) {
  json body{{"id", id}};
  if (payload) body["payload"] = *payload;
  return Map<std::string>(Send(Protocol::kRpc, std::move(body), Protocol::kRpc, true),
                          [](const json& a) { return GameServerJson::String(a, "payload"); });
}

Future<Match> EnvelopeSocket::JoinMatch(const std::string& matchId, const std::map<std::string, std::string>& metadata) {
  json body{{"match_id", matchId}};
  if (!metadata.empty()) body["metadata"] = metadata;
  return Map<Match>(Send(Protocol::kMatchJoin, std::move(body), Protocol::kMatch, true), &GameServerJson::ReadMatch);
}

Future<Unit> EnvelopeSocket::LeaveMatch(const std::string& matchId) {
  return Done(Send(Protocol::kMatchLeave, json{{"match_id", matchId}}, "", true));
}

Future<Unit> EnvelopeSocket::SendMatchState(const std::string& matchId, std::int64_t opCode, const std::string& data,
                                            const std::vector<Presence>& presences) {
  json list = json::array();
  for (const auto& p : presences) list.push_back(GameServerJson::Write(p));
  json body{{"match_id", matchId}, {"op_code", opCode}, {"data", data}, {"presences", std::move(list)}};
  return Done(Send(Protocol::kMatchDataSend, std::move(body), "", false));
}

Future<Unit> EnvelopeSocket::UpdateStatus(const std::string& status) {
  return Done(Send(Protocol::kStatusUpdate, json{{"status", status}}, "", true));
}

Future<std::vector<Presence>> EnvelopeSocket::FollowUsers(const std::vector<std::string>& userIds) {
  return Map<std::vector<Presence>>(Send(Protocol::kStatusFollow, json{{"user_ids", userIds}}, Protocol::kStatus, true),
                                    [](const json& a) { return GameServerJson::ReadPresences(a, "presences"); });
}

Future<Channel> EnvelopeSocket::JoinChat(const std::string& target, int type, bool persistence, bool hidden) {
  json body{{"target", target}, {"type", type}, {"persistence", persistence}, {"hidden", hidden}};
  return Map<Channel>(Send(Protocol::kChannelJoin, std::move(body), Protocol::kChannel, true),
                      &GameServerJson::ReadChannel);
}

Future<Unit> EnvelopeSocket::LeaveChat(const std::string& channelId) {
  return Done(Send(Protocol::kChannelLeave, json{{"channel_id", channelId}}, "", true));
}

Future<ChannelMessageAck> EnvelopeSocket::WriteChatMessage(const std::string& channelId, const std::string& content) {
  json body{{"channel_id", channelId}, {"content", content}};
  return Map<ChannelMessageAck>(Send(Protocol::kChannelMessageSend, std::move(body), Protocol::kChannelMessageAck, true),
                                &GameServerJson::ReadChannelMessageAck);
}

Future<NotificationList> EnvelopeSocket::ListNotifications(int limit, const std::string& cursor) {
  json body{{"limit", limit}, {"cursor", cursor}};
  return Map<NotificationList>(Send(Protocol::kNotificationsList, std::move(body), Protocol::kNotifications, true),
                               &GameServerJson::ReadNotificationList);
}

Future<Unit> EnvelopeSocket::DeleteNotifications(const std::vector<std::string>& ids) {
  return Done(Send(Protocol::kNotificationsDelete, Ids(ids), "", true));
}

Future<FriendList> EnvelopeSocket::ListFriends(std::optional<int> state, int limit, const std::string& cursor) {
  json body{{"limit", limit}, {"state", state ? json(*state) : json(nullptr)}, {"cursor", cursor}};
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
  json body{{"leaderboard_id", leaderboardId}, {"limit", limit}, {"cursor", cursor}};
  return Map<LeaderboardRecordList>(
      Send(Protocol::kLeaderboardRecordsList, std::move(body), Protocol::kLeaderboardRecords, true),
      &GameServerJson::ReadLeaderboardRecordList);
}

Future<Unit> EnvelopeSocket::UpdateAccount(std::optional<std::string> displayName, std::optional<std::string> avatarUrl) {
  json body = json::object();
  if (displayName) body["display_name"] = *displayName;
  if (avatarUrl) body["avatar_url"] = *avatarUrl;
  return Done(Send(Protocol::kAccountUpdate, std::move(body), "", true));
}

Future<Unit> EnvelopeSocket::LinkSocial(const std::string& token, bool import) {
  return Done(Send(Protocol::kLinkSocial, json{{"token", token}, {"import", import}}, "", true));
}

Future<Unit> EnvelopeSocket::UnlinkSocial(const std::string& token) {
  return Done(Send(Protocol::kUnlinkSocial, json{{"token", token}}, "", true));
}

// --- transport side ---------------------------------------------------------------------------

std::string EnvelopeSocket::AddPending(Promise<json> promise, std::string_view answerKey) {
  std::string cid = std::to_string(_nextCid++);
  _pending.emplace(cid, PendingCall{std::move(promise), std::string(answerKey)});
  return cid;
}

void EnvelopeSocket::FailPending(const Error& error) {
  auto pending = std::move(_pending);
  _pending.clear();
  for (auto& [cid, call] : pending) CompleteOnMainLoop(call.promise, Result<json>(error));
}

std::string EnvelopeSocket::EnvelopeText(std::string_view key, const json& body, const std::string& cid) {
  json envelope = json::object();
  envelope[std::string(key)] = body;
  if (!cid.empty()) envelope[std::string(Protocol::kCid)] = cid;
  // Text the player typed may hold invalid UTF-8; it is replaced rather than thrown on.
  return envelope.dump(-1, ' ', false, json::error_handler_t::replace);
}

namespace {
Error ReadError(const json& value) {
  if (value.is_string()) return {value.get<std::string>(), 0};
  return {GameServerJson::String(value, "message"), static_cast<int>(std::clamp<std::int64_t>(
                                                        GameServerJson::Int(value, "code"), INT32_MIN, INT32_MAX))};
}
}  // namespace

void EnvelopeSocket::HandleFrame(std::string_view text) {
  json envelope = json::parse(text.begin(), text.end(), nullptr, false);
  if (envelope.is_discarded() || !envelope.is_object()) {
    GameServerLog::Write("Dropped a frame that is not a JSON object (" + std::to_string(text.size()) + " bytes)");
    return;
  }
  try {
    auto cid = envelope.find(Protocol::kCid);
    if (cid == envelope.end()) {
      HandlePush(envelope);
      return;
    }
    std::string id = cid->is_string() ? cid->get<std::string>()
                     : cid->is_number_integer() ? std::to_string(cid->get<std::int64_t>())
                                                : std::string();
    auto it = _pending.find(id);
    if (it == _pending.end()) {
      GameServerLog::Write("Dropped an answer that matches no waiting call");
      return;
    }
    PendingCall call = std::move(it->second);
    _pending.erase(it);
    if (auto error = envelope.find(Protocol::kError); error != envelope.end()) {
      CompleteOnMainLoop(call.promise, Result<json>(ReadError(*error)));
      return;
    }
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
  auto body = [&](std::string_view key) -> const json* {
    auto it = envelope.find(key);
    return it != envelope.end() && it->is_object() ? &*it : nullptr;
  };
  if (const json* b = body(Protocol::kMatchData)) RaiseMatchState(GameServerJson::ReadMatchState(*b));
  else if (const json* b = body(Protocol::kMatchPresenceEvent)) RaiseMatchPresence(GameServerJson::ReadMatchPresenceEvent(*b));
  else if (const json* b = body(Protocol::kStatusPresenceEvent)) RaiseStatusPresence(GameServerJson::ReadStatusPresenceEvent(*b));
  else if (const json* b = body(Protocol::kChannelMessage)) RaiseChannelMessage(GameServerJson::ReadChannelMessage(*b));
  else if (const json* b = body(Protocol::kNotifications)) {
    for (const auto& n : GameServerJson::ReadNotificationList(*b).notifications) RaiseNotification(n);
  } else if (auto error = envelope.find(Protocol::kError); error != envelope.end()) {
    RaiseError(ReadError(*error));
  }
  // Anything else is a message this client does not know: ignored, as the contract says.
}
