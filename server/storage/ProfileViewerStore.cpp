/*
 * Upserts looks at profiles and reads back the newest, each method holding the database lock until
 * it returns.
 */
#include "storage/ProfileViewerStore.h"

#include <algorithm>

namespace Server {

void ProfileViewerStore::Record(const std::string& userId, const std::string& viewerId, std::int64_t nowUnix) {
  auto lock = _db.Lock();
  // The conflict target needs a unique key over exactly these two columns.
  _db.Prepare("INSERT INTO profile_viewers (user_id, viewer_id, time) VALUES (?, ?, ?) "
              "ON CONFLICT(user_id, viewer_id) DO UPDATE SET time = excluded.time")
      .Bind(1, userId)
      .Bind(2, viewerId)
      .Bind(3, nowUnix)
      .Run();
}

std::vector<ProfileViewerStore::View> ProfileViewerStore::Latest(const std::string& userId, int limit) {
  auto lock = _db.Lock();
  // Descending, so that LIMIT cuts off the oldest looks; viewer_id settles equal times.
  auto s = _db.Prepare("SELECT viewer_id, time FROM profile_viewers WHERE user_id = ? "
                       "ORDER BY time DESC, viewer_id LIMIT ?");
  s.Bind(1, userId).Bind(2, limit);
  std::vector<View> views;
  while (s.Step()) views.push_back({s.Text(0), s.Int(1)});
  // Times 1, 2, 3 with limit 2 arrive as 3, 2 and leave as 2, 3.
  std::reverse(views.begin(), views.end());
  return views;
}

}  // namespace Server
