#pragma once
// An in-memory game server for unit tests, behind the same interface as the real socket.
// Calls are recorded as the envelopes the real socket would send; answers come from a script
// and travel through the same readers. Completions reach the main loop through
// MainThreadDispatcher (run a frame to see them); pushes and the closed event are raised at
// once on the test's thread, whatever the socket's state.
//
//   auto& socket = client.NextSocket();
//   socket.AnswerRpc("ccu", R"({"ccu": 12})");
//   socket.HoldRpc("rc");                       // never answered until released or closed
//   socket.Answer("match_join", {{"match_id", "m1"}});
//   ... nm connects ...
//   socket.PushMatchState({"m1", 3, R"({"card": 17})"});
//   EXPECT_EQ(socket.SentRpcPayloads("get_login_data").size(), 1u);
#include <optional>
#include <string>
#include <vector>

#include "platform/gameserver/EnvelopeSocket.h"

class ScriptedSocket : public EnvelopeSocket {
 public:
  enum class ConnectMode { Succeed, Fail, Hang };

  // --- the script (copied into the next socket a ScriptedClient makes) -----------------------
  // Every call of this RPC id is answered with this payload text.
  void AnswerRpc(const std::string& id, std::string payload);
  void FailRpc(const std::string& id, Error error);
  // Calls of this id wait: until ReleaseHeldRpc, or fail when the socket closes.
  void HoldRpc(const std::string& id);
  // Any other call by its envelope key ("match_join", "friends_list", ...): the answer body.
  void Answer(const std::string& key, nlohmann::json answerBody);
  void Fail(const std::string& key, Error error);
  void Hold(const std::string& key);
  // Without a script a call is answered with an empty body ({} / an empty payload).
  void SetConnectMode(ConnectMode mode, Error error = {"connection refused", 0});

  // Answers every held call of this RPC id (and stops holding it).
  void ReleaseHeldRpc(const std::string& id, std::string payload);
  // Completes a hanging connect.
  void FinishConnect(bool success);

  // --- what the server sends -----------------------------------------------------------------
  void PushMatchState(const MatchState& state);
  void PushMatchPresence(const MatchPresenceEvent& event);
  void PushStatusPresence(const StatusPresenceEvent& event);
  void PushChannelMessage(const ChannelMessage& message);
  void PushNotification(const Notification& notification);
  // An error envelope without a cid: the received-error event.
  void PushError(const Error& error);
  // Any frame text, exactly as it would arrive (malformed ones included).
  void InjectFrame(std::string_view text);
  // The server drops the connection: pending calls fail, then the closed event.
  void ServerClose();

  // --- what the client sent ------------------------------------------------------------------
  struct SentEnvelope {
    std::string key;
    nlohmann::json body;
  };
  const std::vector<SentEnvelope>& Sent() const { return _sent; }
  std::vector<nlohmann::json> SentBodies(std::string_view key) const;
  // The payload texts of the RPC calls with this id (nullopt: sent without a payload).
  std::vector<std::optional<std::string>> SentRpcPayloads(std::string_view id) const;
  void ClearSent() { _sent.clear(); }
  int ConnectCount() const { return _connectCount; }
  int CloseCount() const { return _closeCount; }
  const Session& ConnectedSession() const { return _session; }
  bool AppearOnline() const { return _appearOnline; }
  int ConnectTimeoutSeconds() const { return _connectTimeout; }

  // --- ISocket --------------------------------------------------------------------------------
  Future<Unit> Connect(const Session& session, bool appearOnline, int timeoutSeconds) override;
  Future<Unit> Close() override;
  bool IsConnected() const override { return _state == State::Connected; }
  bool IsConnecting() const override { return _state == State::Connecting; }

  // The script part of this socket, for the next one.
  void CopyScriptFrom(const ScriptedSocket& other) { _script = other._script; }

 protected:
  Future<nlohmann::json> Send(std::string_view key, nlohmann::json body, std::string_view answerKey,
                              bool expectsAnswer) override;

 private:
  enum class State { Closed, Connecting, Connected };
  struct ScriptedReply {
    enum class Kind { Answer, Fail, Hold } kind = Kind::Answer;
    nlohmann::json body;  // the answer body; for an RPC, its payload text as a JSON string
    Error error;
  };
  struct Script {
    std::map<std::string, ScriptedReply> rpcs;
    std::map<std::string, ScriptedReply> calls;
    ConnectMode connectMode = ConnectMode::Succeed;
    Error connectError{"connection refused", 0};
  };
  struct HeldCall {
    std::string cid;
    std::string rpcId;
    std::string answerKey;
  };
  void SendAnswer(const std::string& cid, std::string_view answerKey, const nlohmann::json& body);
  void SendError(const std::string& cid, const Error& error);
  void CloseNow();

  Script _script;
  State _state = State::Closed;
  std::vector<SentEnvelope> _sent;
  std::vector<HeldCall> _held;
  std::optional<Promise<Unit>> _connectPromise;
  Session _session;
  bool _appearOnline = false;
  int _connectTimeout = 0;
  int _connectCount = 0;
  int _closeCount = 0;
};
