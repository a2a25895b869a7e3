/*
 * Names direct channels by their two members and stores the messages sent in them. The id alone
 * carries the membership, so Members can read it back from the text without a query.
 */
#include "storage/ChannelStore.h"
#include "Channels.h"

#include <ctime>

#include "core/Crypto.h"

namespace Server {

ChannelStore::ChannelStore(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

// Putting the smaller id first makes the order of the arguments irrelevant: (b, a) and (a, b) both
// give 2.a.b.
std::string ChannelStore::DirectChannelId(const std::string& a, const std::string& b) {
  return "2." + std::min(a, b) + "." + std::max(a, b);
}

std::optional<std::pair<std::string, std::string>> ChannelStore::Members(const std::string& channelId) {
  if (channelId.rfind("2.", 0) != 0) return std::nullopt;
  const std::string rest = channelId.substr(2);
  // User ids hold no "." (they are UUIDs), so the last "." separates the two.
  const auto dot = rest.find('.');
  // Both halves must hold text, so 2..b and 2.a. are refused; the check below refuses a third
  // part, as in 2.a.b.c.
  if (dot == std::string::npos || dot == 0 || dot + 1 == rest.size()) return std::nullopt;
  auto members = std::make_pair(rest.substr(0, dot), rest.substr(dot + 1));
  if (members.second.find('.') != std::string::npos) return std::nullopt;
  return members;
}

nlohmann::json ChannelStore::Add(const std::string& channelId, const std::string& senderId,
                                 const std::string& username, const std::string& content) {
  auto lock = _db.Lock();
  const std::string messageId = Crypto::RandomUuid();
  const std::int64_t now = std::time(nullptr);
  _db.Prepare(
         "INSERT INTO channel_messages (message_id, channel_id, sender_id, username, content, create_time) "
         "VALUES (?, ?, ?, ?, ?, ?)")
      .Bind(1, messageId)
      .Bind(2, channelId)
      .Bind(3, senderId)
      .Bind(4, username)
      .Bind(5, content)
      .Bind(6, now)
      .Run();
  // Built from the same id and time that were stored, so the pushed message matches its row.
  return Wire::ChannelMessage{channelId, messageId, senderId, username, content, now}.Write();
}

int ChannelStore::CountMessages(const std::string& channelId) {
  auto lock = _db.Lock();
  auto s = _db.Prepare("SELECT COUNT(*) FROM channel_messages WHERE channel_id = ?");
  s.Bind(1, channelId);
  s.Step();
  return static_cast<int>(s.Int(0));
}

}  // namespace Server
