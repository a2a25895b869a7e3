#pragma once
// Match-state opcode 4: the match is over. Posted on the bus.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class EndGameResponse {
 public:
  EndGameResponse() = default;
  explicit EndGameResponse(const nlohmann::json& message);
  static std::optional<EndGameResponse> Read(std::string_view text);

  // Empty for a draw.
  const std::string& getWinnerId() const { return _winnerId; }

 private:
  std::string _winnerId;
};
