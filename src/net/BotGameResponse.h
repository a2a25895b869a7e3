#pragma once
// Match-state opcode 8: nobody was found and a bot match is ready to join. Not posted: the
// connection joins the named match itself.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class BotGameResponse {
 public:
  BotGameResponse() = default;
  explicit BotGameResponse(const nlohmann::json& message);
  static std::optional<BotGameResponse> Read(std::string_view text);

  const std::string& MatchId() const { return _matchId; }

 private:
  std::string _matchId;
};
