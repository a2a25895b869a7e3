#pragma once
// Stored notifications of each player: friend requests, acceptances and the other notices.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "storage/Database.h"

namespace Server {

class NotificationStore {
 public:
  explicit NotificationStore(Database& db);
  // Stores one and returns it in its wire form.
  nlohmann::json Add(const std::string& userId, const std::string& subject, const std::string& content, int code,
                     const std::string& senderId);
  struct Page {
    nlohmann::json notifications = nlohmann::json::array();
    std::string cursor;  // empty on the last page
  };
  Page List(const std::string& userId, int limit, const std::string& cursor);
  // Deletes only the player's own notifications.
  void Delete(const std::string& userId, const std::vector<std::string>& ids);

 private:
  Database& _db;
};

}  // namespace Server
