#pragma once
// Keeps the newest breadcrumb lines in memory and, when given a file, appends them there too.
// Any thread.
#include <deque>
#include <mutex>
#include <string>

#include "platform/services/ICrashReporter.h"

class LocalCrashReporter : public ICrashReporter {
 public:
  static constexpr size_t kMaxLines = 1000;

  LocalCrashReporter() = default;
  explicit LocalCrashReporter(std::string filePath) : _filePath(std::move(filePath)) {}

  void Log(std::string_view text) override;
  void SetUserId(const std::string& userId) override;
  std::vector<std::string> Lines() const override;
  std::string UserId() const;

 private:
  mutable std::mutex _mutex;
  std::string _filePath;
  std::string _userId;
  std::deque<std::string> _lines;
};
