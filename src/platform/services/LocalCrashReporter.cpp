/*
 * Holds breadcrumbs and the user id under one mutex, and hands out copies.
 */
#include "platform/services/LocalCrashReporter.h"

#include <fstream>

void LocalCrashReporter::Log(std::string_view text) {
  std::lock_guard lock(_mutex);
  _lines.emplace_back(text);
  if (_lines.size() > kMaxLines) _lines.pop_front();
  // Opened and closed for each entry; a line break reaches the file only if the text contains one.
  if (!_filePath.empty()) std::ofstream(_filePath, std::ios::app | std::ios::binary) << text;
}

void LocalCrashReporter::SetUserId(const std::string& userId) {
  std::lock_guard lock(_mutex);
  _userId = userId;
}

std::vector<std::string> LocalCrashReporter::Lines() const {
  std::lock_guard lock(_mutex);
  return {_lines.begin(), _lines.end()};
}

std::string LocalCrashReporter::UserId() const {
  std::lock_guard lock(_mutex);
  return _userId;
}
