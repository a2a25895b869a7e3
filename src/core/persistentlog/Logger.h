#pragma once
// The on-device log: one file per run in "<data folder>/Logs", named from the run's start time
// (20240131134510.txt), of which the newest MAX_LOG_COUNT remain. Every line is opened, appended
// and closed on its own, so a crash loses nothing written. Lines come from the main loop and the
// network thread; one mutex keeps them whole and in order.
#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Orvella::PersistentLog {

class Logger {
 public:
  static constexpr int MAX_LOG_COUNT = 10;

  // The run's start: writes the header (fixing this run's file) and deletes all but the newest
  // MAX_LOG_COUNT files of the folder.
  static void Do();
  // Writes one line "\n[ yyyy/MM/dd ] [ <long time> ] [ text ]" when the text contains
  // "Zarvento", and hands it to the crash reporter while that switch is on. A file error loses
  // the line, silently.
  static void OnLogMessageReceived(std::string_view text);

  // "<data folder>/Logs", created when missing.
  static std::string LogDirectoryPath();
  // This run's file, fixed at first use.
  static std::string LogFilePath();

  // The header: "[ DATE       ] [ TIME     ] [ TYPE      ] [ MESSAGE] ".
  static std::string Header();
  // One line as written after its line feed.
  static std::string ComposeLine(const std::tm& localTime, std::string_view text);

  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Tests: the clock the file name and the lines read (nullptr: the system clock).
  static void SetClock(Clock clock);
  // Tests: forget this run's file so the next use starts a new one.
  static void ResetRun();

 private:
  static std::tm LocalNow();
  static std::string LogFilePathLocked(const std::tm& now);
  static bool Append(const std::string& path, std::string_view bytes);
  static void DeleteOldFiles();

  static inline std::mutex _mutex;
  static inline std::string _stringBuilder;  // one buffer reused for every line
  static inline std::string _logFilePath;
  static inline Clock _clock;
};

}  // namespace Orvella::PersistentLog
