/*
 * Plays the server's side of the socket protocol in memory. A call arrives in Send, which records
 * it, looks up its scripted reply and registers a promise under a new cid. The reply is then built
 * as a full envelope carrying that cid and fed to HandleFrame as text, the same entry that pushes
 * and injected frames use. A held call keeps its cid in _held until ReleaseHeldRpc answers it or
 * CloseNow drops it. Connecting and closing move _state and raise their events synchronously,
 * while the futures complete through the main-thread queue.
 */
#include "platform/gameserver/ScriptedSocket.h"

#include "Envelope.h"
#include "Protocol.h"
#include "platform/gameserver/GameServerJson.h"

using nlohmann::json;

namespace {
// Queues even a result that is known at once, so a caller never finds the future complete before
// the dispatcher has run. The lambda is mutable because it moves its stored result out.
template <class T>
Future<T> CompletedLater(Result<T> result) {
  Promise<T> promise;
  MainThreadDispatcher::Enqueue([promise, result = std::move(result)]() mutable { promise.Complete(std::move(result)); });
  return promise.GetFuture();
}

json ErrorBody(const Error& error) { return Wire::ErrorAnswer{error.code, error.message}.Write(); }
}  // namespace

void ScriptedSocket::AnswerRpc(const std::string& id, std::string payload) {
  // The payload is wrapped as a JSON string, the form Send expects for an RPC. A new script for an
  // id replaces the earlier one, whatever its kind.
  _script.rpcs[id] = {ScriptedReply::Kind::Answer, json(std::move(payload)), {}};
}

void ScriptedSocket::FailRpc(const std::string& id, Error error) {
  _script.rpcs[id] = {ScriptedReply::Kind::Fail, {}, std::move(error)};
}

void ScriptedSocket::HoldRpc(const std::string& id) { _script.rpcs[id] = {ScriptedReply::Kind::Hold, {}, {}}; }

void ScriptedSocket::Answer(const std::string& key, json answerBody) {
  _script.calls[key] = {ScriptedReply::Kind::Answer, std::move(answerBody), {}};
}

void ScriptedSocket::Fail(const std::string& key, Error error) {
  _script.calls[key] = {ScriptedReply::Kind::Fail, {}, std::move(error)};
}

void ScriptedSocket::Hold(const std::string& key) { _script.calls[key] = {ScriptedReply::Kind::Hold, {}, {}}; }

void ScriptedSocket::SetConnectMode(ConnectMode mode, Error error) {
  _script.connectMode = mode;
  _script.connectError = std::move(error);
}

void ScriptedSocket::ReleaseHeldRpc(const std::string& id, std::string payload) {
  // Changing the script first means that later calls of this id are answered directly instead of
  // being held.
  AnswerRpc(id, payload);
  // The list is taken out before any answer is sent, so a call that gets held during the loop is
  // not added to the vector being walked. With calls a, b, a held, releasing a answers the first
  // and third and puts b back.
  auto held = std::move(_held);
  _held.clear();
  for (auto& call : held) {
    if (call.rpcId == id) SendAnswer(call.cid, call.answerKey, Wire::RpcAnswer{id, payload}.Write());
    else _held.push_back(std::move(call));
  }
}

Future<Unit> ScriptedSocket::Connect(const Session& session, bool appearOnline, int timeoutSeconds) {
  // A refused attempt leaves the count, the recorded session and the running connection as they
  // were, and raises no event.
  if (_state == State::Connected) return CompletedLater<Unit>(Error{"socket is already connected", 0});
  if (_state == State::Connecting) return CompletedLater<Unit>(Error{"socket is already connecting", 0});
  ++_connectCount;
  _session = session;
  _appearOnline = appearOnline;
  _connectTimeout = timeoutSeconds;
  switch (_script.connectMode) {
    case ConnectMode::Succeed:
      // The state changes before the event, so a connected handler already sees IsConnected() as
      // true and can send.
      _state = State::Connected;
      RaiseConnected();
      return CompletedLater<Unit>(Unit{});
    case ConnectMode::Fail:
      // The state is still Closed here, and the closed event comes before the future's error.
      RaiseClosed();
      return CompletedLater<Unit>(_script.connectError);
    case ConnectMode::Hang:
      _state = State::Connecting;
      // The promise stays open until FinishConnect or a close completes it.
      _connectPromise.emplace();
      return _connectPromise->GetFuture();
  }
  return CompletedLater<Unit>(Unit{});
}

void ScriptedSocket::FinishConnect(bool success) {
  // Does nothing unless a connect is hanging, so a second call has no effect.
  if (_state != State::Connecting || !_connectPromise) return;
  // The member is cleared before the event is raised: a closed handler may connect again, and a
  // new hanging promise must not be overwritten or completed by this attempt.
  Promise<Unit> promise = *_connectPromise;
  _connectPromise.reset();
  if (success) {
    _state = State::Connected;
    RaiseConnected();
    CompleteOnMainLoop(promise, Result<Unit>(Unit{}));
  } else {
    _state = State::Closed;
    RaiseClosed();
    CompleteOnMainLoop(promise, Result<Unit>(_script.connectError));
  }
}

Future<Unit> ScriptedSocket::Close() {
  // Counts every request, including one made on a socket that is already closed.
  ++_closeCount;
  CloseNow();
  return CompletedLater<Unit>(Unit{});
}

void ScriptedSocket::ServerClose() { CloseNow(); }

void ScriptedSocket::CloseNow() {
  // Closing twice raises the closed event only once.
  if (_state == State::Closed) return;
  if (_connectPromise) {
    CompleteOnMainLoop(*_connectPromise, Result<Unit>(Error{"socket closed while connecting", 0}));
    _connectPromise.reset();
  }
  _state = State::Closed;
  // Each held call also has a pending promise, which FailPending deals with; dropping the entries
  // keeps a later release from answering a cid of the closed connection. The event comes last,
  // when the state is already settled.
  _held.clear();
  FailPending(Error{"socket closed", 0});
  RaiseClosed();
}

Future<json> ScriptedSocket::Send(std::string_view key, json body, std::string_view answerKey, bool expectsAnswer) {
  // Recorded before the connection check, so the sent list also contains calls refused for want of
  // a connection. The body is copied because the RPC id is still read from it below.
  _sent.push_back({std::string(key), body});
  if (_state != State::Connected) return CompletedLater<json>(Error{"socket is not connected", 0});
  if (!expectsAnswer) return CompletedLater<json>(json::object());

  bool isRpc = key == Protocol::kRpc;
  std::string rpcId = isRpc ? Wire::RpcAnswer::Read(body).id : std::string();
  ScriptedReply reply;  // unscripted: an empty answer
  const auto& table = isRpc ? _script.rpcs : _script.calls;
  if (auto it = table.find(isRpc ? rpcId : std::string(key)); it != table.end()) reply = it->second;

  Promise<json> promise;
  // Registration must come before the reply: SendAnswer and SendError handle the frame within this
  // call, and the cid has to be known by then.
  std::string cid = AddPending(promise, answerKey);
  switch (reply.kind) {
    case ScriptedReply::Kind::Answer:
      if (isRpc) {
        // An RPC without a script has a null body here and gets the payload "".
        json payload = reply.body.is_string() ? reply.body : json("");
        SendAnswer(cid, answerKey, Wire::RpcAnswer{rpcId, payload.get<std::string>()}.Write());
      } else {
        SendAnswer(cid, answerKey, reply.body.is_null() ? json::object() : reply.body);
      }
      break;
    case ScriptedReply::Kind::Fail:
      SendError(cid, reply.error);
      break;
    case ScriptedReply::Kind::Hold:
      // Calls other than RPCs are held with an empty rpcId, so releasing an RPC by its id passes
      // them over.
      _held.push_back({cid, rpcId, std::string(answerKey)});
      break;
  }
  return promise.GetFuture();
}

void ScriptedSocket::SendAnswer(const std::string& cid, std::string_view answerKey, const json& body) {
  json envelope{{Protocol::kCid, cid}};
  // With no answer key the envelope holds only the cid, and the body is left out.
  if (!answerKey.empty()) envelope[std::string(answerKey)] = body;
  HandleFrame(envelope.dump());
}

void ScriptedSocket::SendError(const std::string& cid, const Error& error) {
  HandleFrame(json{{Protocol::kCid, cid}, {Protocol::kError, ErrorBody(error)}}.dump());
}

void ScriptedSocket::PushMatchState(const MatchState& state) {
  HandleFrame(json{{Protocol::kMatchData, GameServerJson::Write(state)}}.dump());
}

void ScriptedSocket::PushMatchPresence(const MatchPresenceEvent& event) {
  HandleFrame(json{{Protocol::kMatchPresenceEvent, event.Write()}}.dump());
}

void ScriptedSocket::PushStatusPresence(const StatusPresenceEvent& event) {
  HandleFrame(json{{Protocol::kStatusPresenceEvent, GameServerJson::Write(event)}}.dump());
}

void ScriptedSocket::PushChannelMessage(const ChannelMessage& message) {
  HandleFrame(json{{Protocol::kChannelMessage, GameServerJson::Write(message)}}.dump());
}

void ScriptedSocket::PushNotification(const Notification& notification) {
  // A single notification is wrapped in a list of one, with an empty cursor, because this envelope
  // key carries a list.
  HandleFrame(json{{Protocol::kNotifications, NotificationList{{notification}, "", false}.Write()}}.dump());
}

void ScriptedSocket::PushError(const Error& error) { HandleFrame(json{{Protocol::kError, ErrorBody(error)}}.dump()); }

void ScriptedSocket::InjectFrame(std::string_view text) { HandleFrame(text); }

std::vector<json> ScriptedSocket::SentBodies(std::string_view key) const {
  std::vector<json> bodies;
  for (const auto& s : _sent)
    if (s.key == key) bodies.push_back(s.body);
  return bodies;
}

std::vector<std::optional<std::string>> ScriptedSocket::SentRpcPayloads(std::string_view id) const {
  std::vector<std::optional<std::string>> payloads;
  for (const auto& s : _sent) {
    // The key is tested first, so only RPC bodies are read for an id.
    if (s.key != Protocol::kRpc || Wire::RpcAnswer::Read(s.body).id != id) continue;
    auto it = s.body.find(Wire::RpcCall::kPayload);
    // A missing or non-string payload becomes nullopt, which keeps "no payload" distinct from an
    // empty text.
    payloads.push_back(it != s.body.end() && it->is_string() ? std::optional(it->get<std::string>()) : std::nullopt);
  }
  return payloads;
}
