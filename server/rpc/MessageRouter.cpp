#include "rpc/MessageRouter.h"

#include <algorithm>
#include <iostream>

#include "Protocol.h"
#include "ServerCore.h"
#include "core/JsonFields.h"

namespace Server {

using nlohmann::json;

namespace {
const char* const kMessageKeys[] = {
    "rpc",          "match_join",    "match_leave",  "match_data_send",  "status_update",
    "status_follow", "channel_join", "channel_leave", "channel_message_send", "friends_list",
    "friends_add",  "friends_delete", "friends_block", "notifications_list", "notifications_delete",
    "leaderboard_records_list", "account_update", "link_social", "unlink_social", "ping"};

bool IsMessageKey(const std::string& key) {
  for (const char* known : kMessageKeys)
    if (key == known) return true;
  return false;
}

std::optional<std::vector<std::string>> IdList(const json& body, const char* key, std::size_t max) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_array() || it->size() > max) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& id : *it) {
    if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > 128)
      return std::nullopt;
    ids.push_back(id.get<std::string>());
  }
  return ids;
}
}  // namespace

MessageRouter::MessageRouter(ServerCore& core)
    : _core(core), _session(core.config, core.accounts, core.matches, core.hub), _matchRpcs(core.matches) {}

void MessageRouter::Connected(const std::shared_ptr<Peer>& peer) {
  auto account = _core.accounts.Find(peer->UserId());
  _core.hub.Add(peer, account ? account->Name() : std::string());
}

void MessageRouter::Disconnected(Peer& peer) {
  auto presence = _core.hub.PresenceOfSession(peer.SessionId());
  const bool last = _core.hub.Remove(peer);
  if (presence) _core.status.Disconnected(peer, *presence, last);
  if (last) _core.matches.Disconnected(peer.UserId());
}

void MessageRouter::SendError(Peer& peer, const std::optional<std::string>& cid, const WireError& error) {
  json envelope = {{"error", {{"code", error.code}, {"message", error.message}}}};
  if (cid) envelope["cid"] = *cid;
  peer.Send(JsonFields::Dump(envelope));
}

void MessageRouter::Handle(Peer& peer, std::string_view text) {
  auto envelope = JsonFields::ParseObject(text);
  if (!envelope) {
    SendError(peer, std::nullopt, WireError::BadInput("a frame must hold one JSON object"));
    return;
  }
  std::optional<std::string> cid;
  if (auto it = envelope->find("cid"); it != envelope->end()) {
    if (it->is_string() && !it->get_ref<const std::string&>().empty() &&
        it->get_ref<const std::string&>().size() <= kMaxCidLength)
      cid = it->get<std::string>();
    else if (it->is_number_integer())
      cid = std::to_string(it->get<std::int64_t>());
    else {
      SendError(peer, std::nullopt, WireError::BadInput("\"cid\" must be a short decimal text"));
      return;
    }
  }
  std::string key;
  int keys = 0;
  for (const auto& item : envelope->items()) {
    if (item.key() == "cid") continue;
    if (IsMessageKey(item.key())) {
      key = item.key();
      ++keys;
    }
  }
  if (keys != 1) {
    SendError(peer, cid, WireError::BadInput("an envelope must hold exactly one known message"));
    return;
  }
  const json& body = (*envelope)[key];
  if (!body.is_object()) {
    SendError(peer, cid, WireError::BadInput("\"" + key + "\" must hold an object"));
    return;
  }
  Followup followup;
  Outcome<Answer> answer = WireError::Internal("not handled");
  try {
    answer = Dispatch(peer, key, body, followup);
  } catch (const std::exception& e) {
    std::cerr << "message \"" << key << "\" failed: " << e.what() << std::endl;
    answer = WireError::Internal("internal error");
  }
  if (!answer) {
    SendError(peer, cid, answer.error());
    return;
  }
  if (cid && !followup.noAnswer) {
    json reply = json::object();
    if (!answer.value().key.empty()) reply[answer.value().key] = answer.value().body;
    reply["cid"] = *cid;
    peer.Send(JsonFields::Dump(reply));
  }
  if (followup.joinedMatch) {
    try {
      _core.matches.AfterJoin(peer.UserId(), *followup.joinedMatch);
    } catch (const std::exception& e) {
      std::cerr << "match start failed: " << e.what() << std::endl;
    }
  }
}

Outcome<MessageRouter::Answer> MessageRouter::Dispatch(Peer& peer, const std::string& key, const json& body,
                                                       Followup& followup) {
  const std::string& userId = peer.UserId();
  if (key == "ping") return Answer{"pong", json::object()};
  if (key == "rpc") return Rpc(peer, body);
  if (key == "match_join") {
    auto matchId = JsonFields::String(body, "match_id");
    if (!matchId) return WireError::BadInput("\"match_id\" is missing");
    if (auto metadata = body.find("metadata"); metadata != body.end() && !metadata->is_object() && !metadata->is_null())
      return WireError::BadInput("\"metadata\" must be an object");
    auto self = _core.hub.PresenceOfSession(peer.SessionId());
    if (!self) return WireError::WrongState("not connected");
    auto joined = _core.matches.Join(*self, *matchId);
    if (!joined) return joined.error();
    // The answer must reach the player before the match-state messages the join sets off.
    followup.joinedMatch = *matchId;
    return Answer{"match", joined.value()};
  }
  if (key == "match_leave") {
    auto matchId = JsonFields::String(body, "match_id");
    if (!matchId) return WireError::BadInput("\"match_id\" is missing");
    _core.matches.Leave(userId, *matchId);
    return Answer{};
  }
  if (key == "match_data_send") {
    auto matchId = JsonFields::String(body, "match_id");
    auto opCode = JsonFields::Integer(body, "op_code");
    auto data = JsonFields::String(body, "data");
    if (!matchId || !opCode) return WireError::BadInput("\"match_id\" and \"op_code\" are needed");
    if (data && data->size() > 4096) return WireError::BadInput("\"data\" is too long");
    if (*opCode >= 0 && *opCode <= 100) _core.matches.HandleData(userId, *matchId, static_cast<int>(*opCode), data.value_or(""));
    followup.noAnswer = true;
    return Answer{};
  }
  if (key == "status_update") {
    auto status = JsonFields::String(body, "status").value_or("");
    if (status.size() > StatusTracker::kMaxStatusBytes) return WireError::BadInput("\"status\" is too long");
    _core.status.Update(peer, std::move(status));
    return Answer{};
  }
  if (key == "status_follow") {
    auto ids = IdList(body, "user_ids", StatusTracker::kMaxFollows);
    if (!ids) return WireError::BadInput("\"user_ids\" must be a list of user ids");
    return Answer{"status", _core.status.Follow(peer, *ids)};
  }
  auto social = _core.social.Handle(peer, key, body);
  if (!social) return social.error();
  return Answer{social.value().first, social.value().second};
}

Outcome<MessageRouter::Answer> MessageRouter::Rpc(Peer& peer, const json& body) {
  auto id = JsonFields::String(body, "id");
  if (!id || id->empty() || id->size() > 64) return WireError::BadInput("\"id\" is missing");
  std::optional<json> payload;
  if (auto it = body.find("payload"); it != body.end() && !it->is_null()) {
    if (!it->is_string()) return WireError::BadInput("\"payload\" must be a text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > 16384) return WireError::BadInput("\"payload\" is too long");
    if (!text.empty()) {
      payload = JsonFields::ParseObject(text);
      if (!payload) return WireError::BadInput("\"payload\" must hold a JSON object");
    }
  }
  auto result = CallRpc(peer, *id, payload);
  if (!result) return result.error();
  return Answer{"rpc", {{"id", *id}, {"payload", result.value()}}};
}

Outcome<std::string> MessageRouter::CallRpc(Peer& peer, const std::string& id, const std::optional<json>& payload) {
  namespace Rpc = Protocol::Rpc;
  const std::string& userId = peer.UserId();
  const auto& refused = _core.config.testFailRpcs;
  if (std::find(refused.begin(), refused.end(), id) != refused.end()) {
    std::cerr << "rpc " << id << " refused (test flag)" << std::endl;
    return WireError::Internal("refused by --test-fail-rpc");
  }
  if (id == Rpc::kGetLoginData) return _session.GetLoginData(userId, payload);
  if (id == Rpc::kRemoteConfig) return _session.RemoteConfig();
  if (id == Rpc::kCcu) return _session.OnlineCount();
  if (id == Rpc::kJoin) return std::string("{}");
  if (id == Rpc::kRegisterPush) return _session.RegisterPush(userId, payload);
  if (id == Rpc::kFindCommon) return _matchRpcs.FindCommon(userId, payload);
  if (id == Rpc::kCreateMatch) return _matchRpcs.CreateMatch(userId, payload);
  if (id == Rpc::kListMatch) return _matchRpcs.ListMatch(userId, payload);
  if (id == Rpc::kPlayWithFriend) return _matchRpcs.PlayWithFriend(userId, payload, false);
  if (id == Rpc::kPlayWithFriendCommon) return _matchRpcs.PlayWithFriend(userId, payload, true);
  return WireError{Protocol::kRpcNotFound, "rpc not found"};
}

}  // namespace Server
