/*
 * Takes the place of a client connection: text sent to it is parsed as JSON and appended to one
 * list in sending order, and closing it only sets a flag. The query methods scan that list afresh
 * on each call and return copies, so asking consumes nothing and frames from earlier steps stay in
 * later answers.
 */
#pragma once
// A socket that keeps every frame the server sends it.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "net/Peer.h"

class RecordingPeer : public Server::Peer {
 public:
  RecordingPeer(std::string userId, std::string sessionId) : _userId(std::move(userId)), _sessionId(std::move(sessionId)) {}
  const std::string& UserId() const override { return _userId; }
  const std::string& SessionId() const override { return _sessionId; }
  // parse throws on malformed JSON, so a bad frame shows up at the send itself.
  void Send(std::string text) override { frames.push_back(nlohmann::json::parse(text)); }
  void Close() override { closed = true; }

  // The data objects of the match_data pushes with this opcode, oldest first.
  std::vector<nlohmann::json> MatchData(int opCode) const {
    std::vector<nlohmann::json> found;
    // The data field is a string that holds JSON, hence the second parse.
    for (const auto& frame : frames)
      if (frame.contains("match_data") && frame["match_data"]["op_code"] == opCode)
        found.push_back(nlohmann::json::parse(frame["match_data"]["data"].get<std::string>()));
    return found;
  }
  std::vector<int> OpCodes() const {
    std::vector<int> codes;
    for (const auto& frame : frames)
      if (frame.contains("match_data")) codes.push_back(frame["match_data"]["op_code"].get<int>());
    return codes;
  }
  std::vector<nlohmann::json> Pushes(const std::string& key) const {
    std::vector<nlohmann::json> found;
    // A frame with a cid is left out even when it holds the key.
    for (const auto& frame : frames)
      if (frame.contains(key) && !frame.contains("cid")) found.push_back(frame[key]);
    return found;
  }

  std::vector<nlohmann::json> frames;
  bool closed = false;

 private:
  std::string _userId;
  std::string _sessionId;
};
