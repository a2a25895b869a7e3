#pragma once
// What a problem report uploads: the two newest log files under a name in the storage bucket.
#include <string>
#include <string_view>
#include <vector>

namespace Orvella::PersistentLog {

class ProblemReport {
 public:
  // "logs/" for a player's report; for a purchase "buys/", or "fail/" when it failed.
  static std::string Folder(bool isBuy, bool isBuyFail);
  // Folder + "log" + user id + "---" + millisecond + ".txt". The user id comes from the server:
  // characters outside [A-Za-z0-9_-] become "_", so no id can steer the upload elsewhere.
  static std::string UploadName(bool isBuy, bool isBuyFail, std::string_view userId, int millisecond);
  // The current local time's millisecond, 0 to 999.
  static int CurrentMillisecond();
  // The newest log file's bytes, then the previous file's when there are two or more.
  static std::vector<unsigned char> CollectLogBytes();
  static std::vector<unsigned char> CollectLogBytes(const std::string& logDirectory);
};

}  // namespace Orvella::PersistentLog
