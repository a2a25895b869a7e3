#include "storage/NotificationStore.h"
#include "Notifications.h"

#include <ctime>

#include "core/Crypto.h"
#include "core/JsonFields.h"

namespace Server {

using nlohmann::json;

NotificationStore::NotificationStore(Database& db) : _db(db) {
  // The tables are made by Schema, when the database opens.
}

json NotificationStore::Add(const std::string& userId, const std::string& subject, const std::string& content, int code,
                            const std::string& senderId) {
  auto lock = _db.Lock();
  const std::string id = Crypto::RandomUuid();
  const std::int64_t now = std::time(nullptr);
  _db.Prepare(
         "INSERT INTO notifications (id, user_id, subject, content, code, sender_id, create_time) "
         "VALUES (?, ?, ?, ?, ?, ?, ?)")
      .Bind(1, id)
      .Bind(2, userId)
      .Bind(3, subject)
      .Bind(4, content)
      .Bind(5, code)
      .Bind(6, senderId)
      .Bind(7, now)
      .Run();
  return Wire::Notification{id, subject, content, code, senderId, now}.Write();
}

NotificationStore::Page NotificationStore::List(const std::string& userId, int limit, const std::string& cursor) {
  auto lock = _db.Lock();
  const std::int64_t after = JsonFields::ParseDecimal(cursor).value_or(0);
  auto s = _db.Prepare(
      "SELECT seq, id, subject, content, code, sender_id, create_time FROM notifications "
      "WHERE user_id = ? AND seq > ? ORDER BY seq LIMIT ?");
  s.Bind(1, userId).Bind(2, after).Bind(3, limit + 1);
  Page page;
  std::int64_t last = 0;
  int count = 0;
  while (s.Step()) {
    if (count == limit) {
      page.cursor = std::to_string(last);
      break;
    }
    last = s.Int(0);
    page.notifications.push_back(
        Wire::Notification{s.Text(1), s.Text(2), s.Text(3), static_cast<int>(s.Int(4)), s.Text(5), s.Int(6)}.Write());
    ++count;
  }
  return page;
}

void NotificationStore::Delete(const std::string& userId, const std::vector<std::string>& ids) {
  Database::Transaction transaction(_db);
  for (const auto& id : ids)
    _db.Prepare("DELETE FROM notifications WHERE user_id = ? AND id = ?").Bind(1, userId).Bind(2, id).Run();
  transaction.Commit();
}

}  // namespace Server
