/*
 * Writes the app's log to one file per run. Do() starts the run by writing the header and pruning
 * the folder; each later message passes a marker filter, is composed into a line, appended to the
 * same file and, if switched on, handed to the crash reporter. The mutex guards the clock, the
 * path and the line buffer, and the private helpers that use them rely on their caller holding it.
 */
#include "core/persistentlog/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/UserModelManager.h"
#include "core/persistentlog/Formatter.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/DeviceLocale.h"

namespace fs = std::filesystem;

namespace Orvella::PersistentLog {

std::tm Logger::LocalNow() {
  auto now = _clock ? _clock() : std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

std::string Logger::LogDirectoryPath() {
  fs::path directory = fs::path(Application::PersistentDataPath()) / "Logs";
  std::error_code ec;
  fs::create_directories(directory, ec);
  return directory.string();
}

std::string Logger::LogFilePathLocked(const std::tm& now) {
  // Filled once, so later calls ignore the time passed in and the run stays in one file until
  // ResetRun() clears the path.
  if (_logFilePath.empty()) {
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d.txt", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                  now.tm_hour, now.tm_min, now.tm_sec);
    _logFilePath = (fs::path(LogDirectoryPath()) / name).string();
  }
  return _logFilePath;
}

// The mutex is not recursive: code that already holds it must call LogFilePathLocked() instead.
std::string Logger::LogFilePath() {
  std::lock_guard lock(_mutex);
  return LogFilePathLocked(LocalNow());
}

std::string Logger::Header() {
  std::string header;
  Formatter::AppendAlignLeftBetweenBrackets(header, "DATE", 12);
  header += ' ';
  Formatter::AppendAlignLeftBetweenBrackets(header, "TIME", 10);
  header += ' ';
  Formatter::AppendAlignLeftBetweenBrackets(header, "TYPE", 11);
  header += ' ';
  Formatter::AppendAlignLeftBetweenBrackets(header, "MESSAGE", 1);
  header += ' ';
  return header;
}

std::string Logger::ComposeLine(const std::tm& localTime, std::string_view text) {
  char date[32];
  std::snprintf(date, sizeof date, "[ %04d/%02d/%02d ]", localTime.tm_year + 1900, localTime.tm_mon + 1,
                localTime.tm_mday);
  std::string line = date;
  line += " [ ";
  line += DeviceLocale::LongTime(localTime);
  line += " ] ";
  // Length + 2 leaves one space before the bracket: "abc" has size 5, and 5 - 3 - 1 = 1. The cap
  // keeps the cast within int.
  Formatter::AppendAlignLeftBetweenBrackets(line, text, static_cast<int>(std::min<size_t>(text.size() + 2, INT32_MAX)));
  return line;
}

bool Logger::Append(const std::string& path, std::string_view bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && errno == ENOENT) {
    // The folder was removed while the app ran: make it again.
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  }
  if (fd < 0) return false;
  const char* data = bytes.data();
  size_t left = bytes.size();
  // write() may take only part of the bytes, so the loop goes on from where it stopped; an
  // interrupted call is retried.
  while (left > 0) {
    ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    data += n;
    left -= static_cast<size_t>(n);
  }
  ::close(fd);
  return left == 0;
}

void Logger::DeleteOldFiles() {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(LogDirectoryPath(), ec)) {
    if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
  }
  // The names are timestamps, so text order is oldest first.
  std::sort(files.begin(), files.end());
  // With 12 files, 0 and 1 are removed. Adding to i avoids subtracting from an unsigned size,
  // which would wrap with fewer than 10 files.
  for (size_t i = 0; i + MAX_LOG_COUNT < files.size(); ++i) fs::remove(files[i], ec);
}

void Logger::Do() {
  std::lock_guard lock(_mutex);
  std::string path = LogFilePathLocked(LocalNow());
  std::fprintf(stderr, "Persistent log: %s\n", path.c_str());
  // The header goes first so that this run's file exists and is counted when old ones are deleted.
  Append(path, Header());
  DeleteOldFiles();
}

void Logger::OnLogMessageReceived(std::string_view text) {
  if (text.find("Zarvento") == std::string_view::npos) return;
  std::lock_guard lock(_mutex);
  std::tm now = LocalNow();
  _stringBuilder.clear();
  _stringBuilder += '\n';
  _stringBuilder += ComposeLine(now, text);
  Append(LogFilePathLocked(now), _stringBuilder);
  // Runs with the mutex held, so nothing called here may log through this class.
  if (UserModelManager::IsCanWriteLog()) PlatformServices::CrashReporter().Log(_stringBuilder);
}

void Logger::SetClock(Clock clock) {
  std::lock_guard lock(_mutex);
  _clock = std::move(clock);
}

void Logger::ResetRun() {
  std::lock_guard lock(_mutex);
  _logFilePath.clear();
}

}  // namespace Orvella::PersistentLog
