#pragma once
// The crash reporter's breadcrumb log: lines sent with the next crash report. Any thread.
#include <string>
#include <string_view>
#include <vector>

class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  virtual void Log(std::string_view text) = 0;
  virtual void SetUserId(const std::string& userId) = 0;
  // The lines kept so far, oldest first.
  virtual std::vector<std::string> Lines() const = 0;
};
