/*
 * Adds the marker without which Logger drops a message, then forwards it.
 */
#include "core/persistentlog/PistiLogger.h"

#include <string>

#include "core/persistentlog/Logger.h"

void PistiLogger::Log(std::string_view text) {
  std::string line = "Zarvento : ";
  line += text;
  Orvella::PersistentLog::Logger::OnLogMessageReceived(line);
}
