/*
 * Exercises the persistent log from the formatting of one column up to whole files on disk. The
 * fixture freezes the logger's clock and time format, so tests can compare complete lines and file
 * names exactly. A run begins with Do, which names the file and writes the header; later messages
 * are appended to that file. The remaining tests cover pruning of old files, parallel writers,
 * forwarding to the crash reporter, and a log folder or file that disappears or cannot be written.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "CoreFixture.h"
#include "core/persistentlog/Formatter.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/services/LocalCrashReporter.h"

using Orvella::PersistentLog::Formatter;
using Orvella::PersistentLog::Logger;
namespace fs = std::filesystem;

namespace {

// A local time as a system_clock time point.
std::chrono::system_clock::time_point LocalTimePoint(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime work out whether daylight saving applies, so the hour comes back
  // unchanged when the logger converts to local time.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the line ends as they are on disk, since the tests compare them exactly.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> LogFileNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order. Sorting the names also sorts them by time, because
  // they consist of fixed-width date and time digits.
  std::sort(names.begin(), names.end());
  return names;
}

class PersistentLogTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    DeviceLocale::SetLongTimeFormat("%H:%M:%S");  // the C locale's long time
    SetTime(2024, 1, 31, 13, 45, 10);
  }
  void SetTime(int year, int month, int day, int hour, int minute, int second) {
    auto point = LocalTimePoint(year, month, day, hour, minute, second);
    // The point is captured by value, as the clock function lives on after this call returns. Time
    // then stands still until the next SetTime.
    Logger::SetClock([point] { return point; });
  }
  fs::path LogDirectory() const { return dir.path() / "Logs"; }
};

TEST(Formatter, AlignLeftBetweenBracketsPadsToTheSizeWithOneLeadingSpace) {
  struct Case {
    const char* text;
    int size;
    const char* expected;
  };
  // The size counts everything between the brackets, including the leading space: "DATE" with 12
  // gets one space before it and seven after. A size too small for the text, even a negative one,
  // adds no padding and never cuts the text.
  const Case cases[] = {
      {"DATE", 12, "[ DATE       ]"},
      {"TIME", 10, "[ TIME     ]"},
      {"TYPE", 11, "[ TYPE      ]"},
      {"MESSAGE", 1, "[ MESSAGE]"},
      {"abc", 5, "[ abc ]"},
      {"abc", 4, "[ abc]"},
      {"", 2, "[  ]"},
      {"abc", -7, "[ abc]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Formatter::AlignLeftBetweenBrackets(c.text, c.size), c.expected);
  EXPECT_EQ(Formatter::Space(3), "   ");
  EXPECT_EQ(Formatter::Space(0), "");
  EXPECT_EQ(Formatter::Space(-2), "");
}

TEST_F(PersistentLogTest, StartWritesTheHeaderToAFileNamedFromTheStartTime) {
  Logger::Do();
  // Moving the clock after the start separates the two uses of time: the file name keeps second
  // 10, while the line carries second 12.
  SetTime(2024, 1, 31, 13, 45, 12);
  PistiLogger::Log("Connected : 4f2a");
  // Lines begin with a newline and do not end with one, so the file stops right after the last
  // bracket and the header keeps its trailing space.
  EXPECT_EQ(LogFileNames(LogDirectory()), std::vector<std::string>{"20240131134510.txt"});
  EXPECT_EQ(ReadFile(LogDirectory() / "20240131134510.txt"),
            "[ DATE       ] [ TIME     ] [ TYPE      ] [ MESSAGE] "
            "\n[ 2024/01/31 ] [ 13:45:12 ] [ Zarvento : Connected : 4f2a ]");
}

TEST_F(PersistentLogTest, AMessageOfAnyLengthIsBracketedWithOneSpaceEachSide) {
  std::tm tm{};
  // A tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
  tm.tm_year = 124;
  tm.tm_mon = 0;
  tm.tm_mday = 5;
  tm.tm_hour = 7;
  tm.tm_min = 8;
  tm.tm_sec = 9;
  // Length 0 still gets both spaces and gives "[  ]", while 5000 would expose a fixed-size line
  // buffer.
  for (size_t length : {size_t{0}, size_t{1}, size_t{100}, size_t{5000}}) {
    std::string text(length, 'x');
    EXPECT_EQ(Logger::ComposeLine(tm, text), "[ 2024/01/05 ] [ 07:08:09 ] [ " + text + " ]");
  }
}

TEST_F(PersistentLogTest, TheTimeColumnFollowsTheLocaleLongTimeFormat) {
  DeviceLocale::SetLongTimeFormat("%I:%M:%S %p");  // as en_US writes it
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 0;
  tm.tm_mday = 31;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 12;
  EXPECT_EQ(Logger::ComposeLine(tm, "x"), "[ 2024/01/31 ] [ 01:45:12 PM ] [ x ]");
}

TEST_F(PersistentLogTest, TextWithoutTheGameNameIsNotWritten) {
  Logger::Do();
  // This goes straight to the receiving function, past the helper that puts the game name in
  // front, so the filter sees the raw text.
  Logger::OnLogMessageReceived("some library chatter");
  Logger::OnLogMessageReceived("Zarvento direct");
  EXPECT_EQ(ReadFile(Logger::LogFilePath()), Logger::Header() + "\n[ 2024/01/31 ] [ 13:45:10 ] [ Zarvento direct ]");
}

TEST_F(PersistentLogTest, ElevenStartsKeepTheNewestTen) {
  for (int start = 0; start < 11; ++start) {
    // Without the reset, the later rounds would count as the same run. The clock also moves by one
    // second per round, which gives each start its own file name.
    Logger::ResetRun();
    SetTime(2024, 1, 31, 13, 45, 10 + start);
    Logger::Do();
    PistiLogger::Log("start " + std::to_string(start));
  }
  std::vector<std::string> names = LogFileNames(LogDirectory());
  ASSERT_EQ(names.size(), 10u);
  EXPECT_EQ(names.front(), "20240131134511.txt");  // the first start's file is gone
  EXPECT_EQ(names.back(), "20240131134520.txt");
  EXPECT_NE(ReadFile(LogDirectory() / names.back()).find("[ Zarvento : start 10 ]"), std::string::npos);
}

TEST_F(PersistentLogTest, ConcurrentWritersNeverInterleaveLines) {
  Logger::Do();
  constexpr int kThreads = 4;
  constexpr int kLines = 300;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([t] {
      std::string payload(200, static_cast<char>('a' + t));  // long enough to be written in pieces if unguarded
      for (int i = 0; i < kLines; ++i)
        PistiLogger::Log("writer " + std::to_string(t) + " line " + std::to_string(i) + " " + payload);
    });
  }
  // All writers must be finished before the file is read, or the count at the end would vary.
  for (std::thread& w : writers) w.join();

  std::string text = ReadFile(Logger::LogFilePath());
  ASSERT_TRUE(text.starts_with(Logger::Header() + "\n"));
  // Skipping the header and the newline after it leaves just the message lines, which getline can
  // split.
  std::istringstream lines(text.substr(Logger::Header().size() + 1));
  // A repeated group keeps its last match, so the third group holds the final payload letter.
  // Comparing it with the writer number shows whether the line ends in its own writer's text.
  const std::regex pattern(R"(\[ 2024/01/31 \] \[ 13:45:10 \] \[ Zarvento : writer (\d) line (\d+) ([a-d])+ \])");
  std::vector<int> nextLine(kThreads, 0);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, pattern)) << line.substr(0, 120);
    int writer = std::stoi(match[1]);
    EXPECT_EQ(match[3].str()[0], 'a' + writer);
    EXPECT_EQ(std::stoi(match[2]), nextLine[writer]++);  // each writer's lines in its own order
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(PersistentLogTest, LinesGoToTheCrashReporterOnlyWhileTheSwitchIsOn) {
  auto reporter = std::make_unique<LocalCrashReporter>();
  // The plain pointer is taken before ownership moves to the services, because the unique_ptr is
  // empty afterwards.
  LocalCrashReporter* crash = reporter.get();
  PlatformServices::SetCrashReporter(std::move(reporter));
  Logger::Do();
  PistiLogger::Log("before");
  UserModelManager::SetCanWriteLog(true);
  PistiLogger::Log("during");
  UserModelManager::SetCanWriteLog(false);
  PistiLogger::Log("after");
  EXPECT_EQ(crash->Lines(), std::vector<std::string>{"\n[ 2024/01/31 ] [ 13:45:10 ] [ Zarvento : during ]"});
}

TEST_F(PersistentLogTest, ALogFolderRemovedDuringTheRunIsMadeAgain) {
  Logger::Do();
  fs::remove_all(LogDirectory());
  PistiLogger::Log("still here");
  // The header is written at the start of a run, so a file recreated midway begins directly with
  // the newline of its first line.
  EXPECT_EQ(ReadFile(Logger::LogFilePath()), "\n[ 2024/01/31 ] [ 13:45:10 ] [ Zarvento : still here ]");
}

TEST_F(PersistentLogTest, AnUnwritableLogLosesTheLineWithoutFailing) {
  Logger::Do();
  fs::path file = Logger::LogFilePath();
  fs::remove(file);
  fs::create_directory(file);  // a folder where the file should be: every append fails
  PistiLogger::Log("lost");
  // The folder must still be there: the logger may drop the line, but may not remove what blocks
  // its path.
  EXPECT_TRUE(fs::is_directory(file));
}

}  // namespace
