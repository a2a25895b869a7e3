/*
 * Turns each text frame from a client into one handler call and at most one direct answer. Handle
 * checks the envelope, finds its single known message in the route table and sends the handler's
 * result or error; RPC messages go on through Rpc and CallRpc to a second table. Handlers steer
 * what follows through Followup: no answer, a closed connection, or a match step that must wait
 * until the answer is sent. Connected and Disconnected keep the hub, the status tracker and the
 * matches in step with the socket.
 */
#include "rpc/MessageRouter.h"
#include "Envelope.h"
#include "MatchMessages.h"
#include "Presence.h"

#include <algorithm>
#include <iostream>

#include "Protocol.h"
#include "ServerCore.h"
#include "core/JsonFields.h"
#include "rpc/ProfileRpcs.h"
#include "rpc/FriendRpcs.h"

namespace Server {

using nlohmann::json;

namespace {
namespace Kind = Protocol;
namespace Rpc = Protocol::Rpc;
using Social = SocialService;

// The dispatch table of the socket: every message kind a client may send and its handler. A
// kind not listed here is answered with the protocol's error (bad input).
struct Route {
  std::string_view kind;
  // Filled by lambdas without captures, which convert to plain function pointers; all they need
  // comes in as arguments.
  Outcome<MessageRouter::Answer> (*handle)(MessageRouter&, Peer&, const json&, MessageRouter::Followup&);
};

// Repacks the social service's pair: first is the answer's message key, second its body. Errors
// pass through unchanged.
Outcome<MessageRouter::Answer> FromSocial(Outcome<Social::Answer> answer) {
  if (!answer) return answer.error();
  return MessageRouter::Answer{answer.value().first, answer.value().second};
}

// `call` is pasted into a lambda body, so it may use the names r, peer, body and followup; the
// void casts silence warnings for those it leaves unused. A call with commas inside braces needs
// its own parentheses, as in the ping row, or the preprocessor splits it into several arguments.
#define ROUTE(kind, call) \
  Route { kind, [](MessageRouter& r, Peer& peer, const json& body, MessageRouter::Followup& followup) -> Outcome<MessageRouter::Answer> { \
    (void)r; (void)peer; (void)body; (void)followup; return call; } }
#define SOCIAL(kind, call) ROUTE(kind, FromSocial(r.Core().social.call))

const Route kRoutes[] = {
    ROUTE(Kind::kPing, (MessageRouter::Answer{std::string(Kind::kPong), json::object()})),
    ROUTE(Kind::kRpc, r.Rpc(peer, body, followup)),
    ROUTE(Kind::kMatchJoin, r.MatchJoin(peer, body, followup)),
    ROUTE(Kind::kMatchLeave, r.MatchLeave(peer, body)),
    ROUTE(Kind::kMatchDataSend, r.MatchDataSend(peer, body, followup)),
    ROUTE(Kind::kStatusUpdate, r.StatusUpdate(peer, body)),
    ROUTE(Kind::kStatusFollow, r.StatusFollow(peer, body)),
    SOCIAL(Kind::kFriendsList, FriendsList(peer.UserId(), body)),
    SOCIAL(Kind::kFriendsAdd, FriendsChange(peer.UserId(), Social::FriendChange::Add, body)),
    SOCIAL(Kind::kFriendsDelete, FriendsChange(peer.UserId(), Social::FriendChange::Delete, body)),
    SOCIAL(Kind::kFriendsBlock, FriendsChange(peer.UserId(), Social::FriendChange::Block, body)),
    SOCIAL(Kind::kNotificationsList, NotificationsList(peer.UserId(), body)),
    SOCIAL(Kind::kNotificationsDelete, NotificationsDelete(peer.UserId(), body)),
    SOCIAL(Kind::kChannelJoin, ChannelJoin(peer, body)),
    SOCIAL(Kind::kChannelLeave, ChannelLeave(peer.UserId(), body)),
    SOCIAL(Kind::kChannelMessageSend, ChannelMessageSend(peer, body)),
    SOCIAL(Kind::kLeaderboardRecordsList, LeaderboardList(body)),
    SOCIAL(Kind::kAccountUpdate, AccountUpdate(peer.UserId(), body)),
    SOCIAL(Kind::kLinkSocial, LinkSocial(peer.UserId(), body, true)),
    SOCIAL(Kind::kUnlinkSocial, LinkSocial(peer.UserId(), body, false)),
};

// The RPC table: every id and its handler; an id not listed is answered with kRpcNotFound.
struct RpcRoute {
  std::string_view id;
  // The user id is passed apart from the payload, so a handler knows the caller without relying on
  // what the client wrote.
  Outcome<std::string> (*call)(MessageRouter&, const std::string& userId, const std::optional<json>& payload);
};

#define RPC(id, call) \
  RpcRoute { id, [](MessageRouter& r, const std::string& userId, const std::optional<json>& payload) -> Outcome<std::string> { \
    (void)r; (void)userId; (void)payload; return call; } }

// In the login row DailyBonusAtLogin is an argument, so a due bonus is granted before GetLoginData
// runs. The two play-with-friend rows share one handler and differ only in the rematch flag.
// ProfileRpcs and FriendRpcs are temporaries built for the one call.
const RpcRoute kRpcRoutes[] = {
    RPC(Rpc::kGetLoginData, r.Session().GetLoginData(userId, payload, r.Bonus().DailyBonusAtLogin(userId))),
    RPC(Rpc::kRemoteConfig, r.Session().RemoteConfig()),
    RPC(Rpc::kCcu, r.Session().OnlineCount()),
    RPC(Rpc::kJoin, std::string("{}")),
    RPC(Rpc::kRegisterPush, r.Session().RegisterPush(userId, payload)),
    RPC(Rpc::kFindCommon, r.Matches().FindCommon(userId, payload)),
    RPC(Rpc::kCreateMatch, r.Matches().CreateMatch(userId, payload)),
    RPC(Rpc::kListMatch, r.Matches().ListMatch(userId, payload)),
    RPC(Rpc::kPlayWithFriend, r.Matches().PlayWithFriend(userId, payload, false)),
    RPC(Rpc::kPlayWithFriendCommon, r.Matches().PlayWithFriend(userId, payload, true)),
    RPC(Rpc::kSendPnToFriends, r.Core().pushes.ReminderToFriend(userId, payload)),
    RPC(Rpc::kSendAdminMessage, r.Core().pushes.AdminMessage(userId, payload)),
    RPC(Rpc::kProfile, ProfileRpcs(r.Core()).Profile(userId, payload)),
    RPC(Rpc::kReplaceDevice, ProfileRpcs(r.Core()).ReplaceDevice(userId, payload)),
    RPC(Rpc::kFacebookPrize, ProfileRpcs(r.Core()).FacebookPrize(userId)),
    RPC(Rpc::kBuyChips, r.Credits().BuyChips(userId, payload)),
    RPC(Rpc::kFiveStarPrize, r.Credits().FiveStarPrize(userId)),
    RPC(Rpc::kGoogleVerifyPayment, r.Purchases().VerifyPayment(userId, payload)),
    RPC(Rpc::kGoogleVerifyPaymentAd, r.Purchases().VerifyAdPayment(userId, payload)),
    RPC(Rpc::kBuyRemoveAd, r.Purchases().BuyRemoveAd(userId)),
    RPC(Rpc::kSpin, r.Bonus().Spin(userId, payload)),
    RPC(Rpc::kGetNextDailyBonus, r.Bonus().GetNextDailyBonus(userId)),
    RPC(Rpc::kGetNameAndPP, FriendRpcs(r.Core()).GetNameAndPP(userId, payload)),
    RPC(Rpc::kAutoFriend, FriendRpcs(r.Core()).AutoFriend(userId, payload)),
};

#undef ROUTE
#undef SOCIAL
#undef RPC

// The pointer leads into a static table and stays valid; nullptr means the kind is unknown.
const Route* FindRoute(std::string_view kind) {
  for (const auto& route : kRoutes)
    if (route.kind == kind) return &route;
  return nullptr;
}
}  // namespace

// _credits is given this router's own _bonus, so the share and gift purposes of buy_chips run on
// the same object as the login bonus and the wheel.
MessageRouter::MessageRouter(ServerCore& core)
    : _core(core),
      _session(core.config, core.accounts, core.matches, core.hub),
      _matchRpcs(core.matches),
      _bonus(core.config, core.db, core.bank, core.accounts),
      _credits(core.config, core.bank, core.db, _bonus),
      _purchases(core.db, core.bank, core.config.testVoidPurchases) {}

// Recognises a frame that is nothing but a throw and extracts its match id and data. nullopt means
// only that the frame is not such a throw, whether it is another message or malformed; no error is
// sent from here.
std::optional<MessageRouter::Throw> MessageRouter::ThrowOf(std::string_view text) {
  // A cheap text search that spares other frames the JSON parse. The key may also occur inside
  // some value, so the parsed envelope is still checked below.
  if (text.find(Kind::kMatchDataSend) == std::string_view::npos) return std::nullopt;
  auto envelope = JsonFields::ParseObject(text);
  // A "cid" would be a second member, so a throw that asks for an answer is not taken here.
  if (!envelope || envelope->size() != 1) return std::nullopt;
  auto it = envelope->find(Kind::kMatchDataSend);
  if (it == envelope->end() || !it->is_object()) return std::nullopt;
  auto matchId = JsonFields::String(*it, Wire::MatchJoinRequest::kMatchId);
  auto opCode = JsonFields::Integer(*it, Wire::MatchDataSend::kOpCode);
  auto data = JsonFields::String(*it, Wire::MatchDataSend::kData);
  // Missing data is allowed and becomes an empty text. The 4096-byte limit is the same as in
  // MatchDataSend.
  if (!matchId || !opCode || *opCode != Protocol::OpCode::kThrow || (data && data->size() > 4096)) return std::nullopt;
  return Throw{*matchId, data.value_or("")};
}

void MessageRouter::Connected(const std::shared_ptr<Peer>& peer) {
  auto account = _core.accounts.Find(peer->UserId());
  // Without an account the peer is still added, under an empty name.
  _core.hub.Add(peer, account ? account->Name() : std::string());
}

void MessageRouter::Disconnected(Peer& peer) {
  // Has to be read before Remove, which takes the session out of the hub; the status tracker needs
  // the presence afterwards.
  auto presence = _core.hub.PresenceOfSession(peer.SessionId());
  const bool last = _core.hub.Remove(peer);
  if (presence) _core.status.Disconnected(peer, *presence, last);
  // The matches hear of it only when Remove reports the last one.
  if (last) _core.matches.Disconnected(peer.UserId());
}

void MessageRouter::SendError(Peer& peer, const std::optional<std::string>& cid, const WireError& error) {
  peer.Send(Wire::EnvelopeText(Protocol::kError, Wire::ErrorAnswer{error.code, error.message}.Write(), cid));
}

// Errors are sent with or without a "cid", while a successful result is sent only when the client
// gave one.
void MessageRouter::Handle(Peer& peer, std::string_view text) {
  auto envelope = JsonFields::ParseObject(text);
  if (!envelope) {
    SendError(peer, std::nullopt, WireError::BadInput("a frame must hold one JSON object"));
    return;
  }
  std::optional<std::string> cid;
  // Either a non-empty text of at most kMaxCidLength bytes or an integer, which is echoed as text:
  // 7 comes back as "7". Anything else is refused without a "cid", as there is none fit to echo.
  if (auto it = envelope->find(Protocol::kCid); it != envelope->end()) {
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
    if (item.key() == Protocol::kCid) continue;
    // Unknown members are skipped, not refused: one known kind beside an unknown one is served,
    // while two known kinds or none fail the count below.
    if (FindRoute(item.key())) {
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
  followup.cid = cid;
  // Only a starting value: the handler's result or the catch block replaces it.
  Outcome<Answer> answer = WireError::Internal("not handled");
  // An exception in a handler ends that message with an internal error; its text goes to the log,
  // not to the client.
  try {
    answer = FindRoute(key)->handle(*this, peer, body, followup);
  } catch (const std::exception& e) {
    std::cerr << "message \"" << key << "\" failed: " << e.what() << std::endl;
    answer = WireError::Internal("internal error");
  }
  // Tested before the error branch, so a lost answer stays lost even when the RPC failed.
  if (followup.loseAnswer) {
    peer.Close();
    return;
  }
  if (!answer) {
    SendError(peer, cid, answer.error());
    return;
  }
  if (cid && !followup.noAnswer) {
    json reply = json::object();
    // An empty key leaves the "cid" alone in the reply, a bare acknowledgement, as after
    // MatchLeave or StatusUpdate.
    if (!answer.value().key.empty()) reply[answer.value().key] = answer.value().body;
    reply[std::string(Protocol::kCid)] = *cid;
    peer.Send(JsonFields::Dump(reply));
  }
  // Runs after the reply was sent, and also when there was no "cid" to reply to. A failure here is
  // only logged, because the join has already been answered.
  if (followup.joinedMatch) {
    try {
      _core.matches.AfterJoin(peer.UserId(), *followup.joinedMatch);
    } catch (const std::exception& e) {
      std::cerr << "match start failed: " << e.what() << std::endl;
    }
  }
}

Outcome<MessageRouter::Answer> MessageRouter::MatchJoin(Peer& peer, const json& body, Followup& followup) {
  auto matchId = JsonFields::String(body, Wire::MatchJoinRequest::kMatchId);
  if (!matchId) return WireError::BadInput("\"match_id\" is missing");
  // Metadata may be absent, null or an object; it is checked for shape but not used further.
  if (auto metadata = body.find(Wire::MatchJoinRequest::kMetadata); metadata != body.end() && !metadata->is_object() && !metadata->is_null())
    return WireError::BadInput("\"metadata\" must be an object");
  auto self = _core.hub.PresenceOfSession(peer.SessionId());
  if (!self) return WireError::WrongState("not connected");
  // A return to a started match is served, answer and all, on the match's strand.
  if (_core.matches.JoinOnStrand(*self, *matchId, followup.cid)) {
    // JoinOnStrand was given the "cid" to answer with, so Handle must not send a second reply.
    followup.noAnswer = true;
    return Answer{};
  }
  auto joined = _core.matches.Join(*self, *matchId);
  if (!joined) return joined.error();
  // The answer must reach the player before the match-state messages the join sets off.
  followup.joinedMatch = *matchId;
  // Only a successful join gets this far, so AfterJoin does not run for a refused one.
  return Answer{std::string(Protocol::kMatch), joined.value()};
}

Outcome<MessageRouter::Answer> MessageRouter::MatchLeave(Peer& peer, const json& body) {
  auto matchId = JsonFields::String(body, Wire::MatchJoinRequest::kMatchId);
  if (!matchId) return WireError::BadInput("\"match_id\" is missing");
  _core.matches.Leave(peer.UserId(), *matchId);
  return Answer{};
}

// Game data gets no reply even when it carries a "cid"; only a malformed message is answered, with
// an error.
Outcome<MessageRouter::Answer> MessageRouter::MatchDataSend(Peer& peer, const json& body, Followup& followup) {
  auto matchId = JsonFields::String(body, Wire::MatchJoinRequest::kMatchId);
  auto opCode = JsonFields::Integer(body, Wire::MatchDataSend::kOpCode);
  auto data = JsonFields::String(body, Wire::MatchDataSend::kData);
  if (!matchId || !opCode) return WireError::BadInput("\"match_id\" and \"op_code\" are needed");
  if (data && data->size() > 4096) return WireError::BadInput("\"data\" is too long");
  // An op code outside 0 to 100 is dropped without an error. Testing before the cast matters:
  // 4294967297 would otherwise narrow to 1 and pass for a valid code.
  if (*opCode >= 0 && *opCode <= 100)
    _core.matches.HandleData(peer.UserId(), *matchId, static_cast<int>(*opCode), data.value_or(""));
  followup.noAnswer = true;
  return Answer{};
}

Outcome<MessageRouter::Answer> MessageRouter::StatusUpdate(Peer& peer, const json& body) {
  // A missing status counts as an empty one and is still passed to the tracker.
  auto status = JsonFields::String(body, Wire::StatusUpdateRequest::kStatus).value_or("");
  if (status.size() > StatusTracker::kMaxStatusBytes) return WireError::BadInput("\"status\" is too long");
  _core.status.Update(peer, std::move(status));
  return Answer{};
}

Outcome<MessageRouter::Answer> MessageRouter::StatusFollow(Peer& peer, const json& body) {
  // An empty list is accepted; the number of ids is bounded by kMaxFollows.
  auto ids = JsonFields::Ids(body, Wire::StatusFollowRequest::kUserIds, StatusTracker::kMaxFollows, /*allowEmpty=*/true);
  if (!ids) return WireError::BadInput("\"user_ids\" must be a list of user ids");
  return Answer{std::string(Protocol::kStatus), _core.status.Follow(peer, *ids)};
}

// The payload is JSON inside a JSON text, so it is parsed a second time here. An absent, null or
// empty payload reaches the handler as nullopt, and each handler decides whether it can do without
// one.
Outcome<MessageRouter::Answer> MessageRouter::Rpc(Peer& peer, const json& body, Followup& followup) {
  auto id = JsonFields::String(body, Wire::RpcCall::kId);
  if (!id || id->empty() || id->size() > 64) return WireError::BadInput("\"id\" is missing");
  std::optional<json> payload;
  if (auto it = body.find(Wire::RpcCall::kPayload); it != body.end() && !it->is_null()) {
    if (!it->is_string()) return WireError::BadInput("\"payload\" must be a text");
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > 16384) return WireError::BadInput("\"payload\" is too long");
    if (!text.empty()) {
      payload = JsonFields::ParseObject(text);
      if (!payload) return WireError::BadInput("\"payload\" must hold a JSON object");
    }
  }
  // The call runs before the test flag is looked at, so a dropped answer leaves the RPC's effects
  // in place, as when a connection breaks after the work is done.
  auto result = CallRpc(peer, *id, payload);
  const auto& lose = _core.config.testDropAnswers;
  if (std::find(lose.begin(), lose.end(), *id) != lose.end() &&
      std::find(_answersLost.begin(), _answersLost.end(), *id) == _answersLost.end()) {
    std::cerr << "rpc " << *id << " served, its answer lost (test flag)" << std::endl;
    // Remembering the id makes only the first answer of each listed RPC get lost; a repeat of the
    // call is answered normally.
    _answersLost.push_back(*id);
    followup.loseAnswer = true;
  }
  if (!result) return result.error();
  return Answer{std::string(Protocol::kRpc), Wire::RpcAnswer{*id, result.value()}.Write()};
}

Outcome<std::string> MessageRouter::CallRpc(Peer& peer, const std::string& id, const std::optional<json>& payload) {
  // Checked ahead of the table, so a listed id fails without its handler running and nothing is
  // changed.
  const auto& refused = _core.config.testFailRpcs;
  if (std::find(refused.begin(), refused.end(), id) != refused.end()) {
    std::cerr << "rpc " << id << " refused (test flag)" << std::endl;
    return WireError::Internal("refused by --test-fail-rpc");
  }
  for (const auto& route : kRpcRoutes)
    if (route.id == id) return route.call(*this, peer.UserId(), payload);
  return WireError{Protocol::kRpcNotFound, "rpc not found"};
}

}  // namespace Server
