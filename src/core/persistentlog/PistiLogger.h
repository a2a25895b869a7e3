#pragma once
// The one logging call of the client: PistiLogger::Log("Connected : " + id). Any thread.
#include <string_view>

class PistiLogger {
 public:
  // Writes "Zarvento : " + text as one line of this run's log.
  static void Log(std::string_view text);
};
