#pragma once
// The messages of direct chat channels, kept for good.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

#include "storage/Database.h"

namespace Server {

class ChannelStore {
 public:
  explicit ChannelStore(Database& db);
  // The one direct channel of two players, the same whichever of them asks.
  static std::string DirectChannelId(const std::string& a, const std::string& b);
  // The two members of a direct channel id; nothing for an id of another form.
  static std::optional<std::pair<std::string, std::string>> Members(const std::string& channelId);
  // Stores a message and returns it as the channel_message push body.
  nlohmann::json Add(const std::string& channelId, const std::string& senderId, const std::string& username,
                     const std::string& content);
  int CountMessages(const std::string& channelId);

 private:
  Database& _db;
};

}  // namespace Server
