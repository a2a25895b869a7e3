#pragma once
// The socket's envelopes: one JSON object with one message key and, when an answer is
// expected, a "cid". Checks the shape, sends each message to the part of the server that
// serves it, and answers with the same "cid". Nothing a client sends can crash it or leave the
// socket unusable: a bad frame gets an error answer and the next frame is read as usual.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Outcome.h"
#include "net/Peer.h"
#include "rpc/ChipCredits.h"
#include "rpc/BonusRpcs.h"
#include "rpc/MatchRpcs.h"
#include "rpc/SessionRpcs.h"
#include "economy/StorePurchases.h"

namespace Server {

class ServerCore;

class MessageRouter {
 public:
  static constexpr std::size_t kMaxCidLength = 32;

  explicit MessageRouter(ServerCore& core);
  // A throw frame ({"match_data_send": {match_id, op_code 3, data}} without a cid), read on the
  // socket's own thread so that it can go straight to its match's strand; anything else, or a
  // frame with anything wrong, is nothing here (Handle serves it, errors and all).
  struct Throw {
    std::string matchId;
    std::string data;
  };
  static std::optional<Throw> ThrowOf(std::string_view text);
  void Connected(const std::shared_ptr<Peer>& peer);
  void Handle(Peer& peer, std::string_view text);
  void Disconnected(Peer& peer);

  // An answer: its key and body; an empty key answers with the "cid" alone.
  struct Answer {
    std::string key;
    nlohmann::json body;
  };
  // What happens after the answer went out.
  struct Followup {
    bool noAnswer = false;                   // the message expects none
    std::optional<std::string> joinedMatch;  // start or resume this match now
    bool loseAnswer = false;                 // test aid: close the socket instead of answering
    std::optional<std::string> cid;          // the request's, for an answer sent from elsewhere
  };

  // The handlers the dispatch table (MessageRouter.cpp) names for each message kind.
  Outcome<Answer> Rpc(Peer& peer, const nlohmann::json& body, Followup& followup);
  Outcome<Answer> MatchJoin(Peer& peer, const nlohmann::json& body, Followup& followup);
  Outcome<Answer> MatchLeave(Peer& peer, const nlohmann::json& body);
  Outcome<Answer> MatchDataSend(Peer& peer, const nlohmann::json& body, Followup& followup);
  Outcome<Answer> StatusUpdate(Peer& peer, const nlohmann::json& body);
  Outcome<Answer> StatusFollow(Peer& peer, const nlohmann::json& body);
  ServerCore& Core() { return _core; }
  SessionRpcs& Session() { return _session; }
  MatchRpcs& Matches() { return _matchRpcs; }
  ChipCredits& Credits() { return _credits; }
  StorePurchases& Purchases() { return _purchases; }
  BonusRpcs& Bonus() { return _bonus; }

 private:
  Outcome<std::string> CallRpc(Peer& peer, const std::string& id, const std::optional<nlohmann::json>& payload);
  void SendError(Peer& peer, const std::optional<std::string>& cid, const WireError& error);

  ServerCore& _core;
  SessionRpcs _session;
  MatchRpcs _matchRpcs;
  BonusRpcs _bonus;  // before the credits, which hand the bonus's purposes to it
  ChipCredits _credits;
  StorePurchases _purchases;
  std::vector<std::string> _answersLost;  // --test-drop-answer ids already dropped once
};

}  // namespace Server
