/*
 * Passes log lines to a replaceable sink, called outside the lock so it may itself log.
 */
#include "platform/gameserver/GameServerLog.h"

void GameServerLog::SetSink(Sink sink) {
  std::lock_guard lock(_mutex);
  _sink = std::move(sink);
}

void GameServerLog::Write(const std::string& line) {
  Sink sink;
  {
    std::lock_guard lock(_mutex);
    sink = _sink;
  }
  if (sink) sink(line);
}
