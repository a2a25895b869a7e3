#pragma once
// What a protocol client that throws the first card of its hand on each turn knows of its match,
// kept up to date from the match frames the server pushes, and the throw it makes on its turn.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Protocol.h"
#include "TestClient.h"

struct FirstCardPlayer {
  std::vector<int> hand;
  bool myTurn = false;
  std::optional<nlohmann::json> over;
  std::optional<nlohmann::json> record;

  // Takes in one frame of the match: its op code and its parsed data, for the player `self`.
  void Apply(int op, const nlohmann::json& data, const std::string& self) {
    namespace Op = Protocol::OpCode;
    if (op == Op::kMatchStart) {
      hand = data["player_hand"].get<std::vector<int>>();
      myTurn = data["is_your_turn"];
    } else if (op == Op::kThrowAccepted) {
      if (data["thrown_user"] == self) {
        hand.erase(std::remove(hand.begin(), hand.end(), data["thrown_card"].get<int>()), hand.end());
        myTurn = false;
      } else {
        myTurn = true;
      }
    } else if (op == Op::kNextHands) {
      hand = data["player_hand"].get<std::vector<int>>();
    } else if (op == Op::kNextRound || op == Op::kThrowRefused) {
      hand = data[op == Op::kNextRound ? "player_hand" : "correct_hand"].get<std::vector<int>>();
      myTurn = data["is_your_turn"];
    } else if (op == Op::kMatchOver) {
      over = data;
    } else if (op == Op::kRecordChanged) {
      record = data;
    }
  }

  // On the player's turn, before the match is over, throws the first card of the hand; true when
  // it threw.
  bool ThrowIfMyTurn(TestClient& client, const std::string& matchId) {
    if (!myTurn || hand.empty() || over) return false;
    client.Send({{"match_data_send",
                  {{"match_id", matchId},
                   {"op_code", Protocol::OpCode::kThrow},
                   {"data", nlohmann::json{{"thrown_card", hand.front()}}.dump()}}}});
    myTurn = false;
    return true;
  }
};
