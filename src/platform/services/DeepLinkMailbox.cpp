/*
 * Passes links between two processes through a named pipe. The listener calls Open once and then
 * polls Receive, which cuts the byte stream into lines; a sender uses only the static
 * HandToRunning and needs no object. The unfinished tail of a line stays in _partial between
 * calls.
 */
#include "platform/services/DeepLinkMailbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace {
std::string PipePath(const std::string& folder) { return (std::filesystem::path(folder) / DeepLinkMailbox::kFileName).string(); }
}  // namespace

DeepLinkMailbox::~DeepLinkMailbox() {
  // Only an object that opened the pipe removes it.
  if (_fd < 0) return;
  ::close(_fd);
  ::unlink(_path.c_str());
}

bool DeepLinkMailbox::HandToRunning(const std::string& folder, const std::string& link) {
  if (link.empty() || link.size() > kMaxLinkLength || link.find_first_of("\r\n") != std::string::npos) return false;
  // Opening for writing without blocking fails (ENXIO) unless a reader holds the pipe open.
  const int fd = ::open(PipePath(folder).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    ::close(fd);
    return false;
  }
  const std::string line = link + "\n";  // under PIPE_BUF: written whole or not at all
  const ssize_t written = ::write(fd, line.data(), line.size());
  ::close(fd);
  return written == static_cast<ssize_t>(line.size());
}

bool DeepLinkMailbox::Open(const std::string& folder) {
  if (_fd >= 0) return true;
  const std::string path = PipePath(folder);
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link is removed rather than followed.
  if (::lstat(path.c_str(), &info) == 0 && !S_ISFIFO(info.st_mode)) ::unlink(path.c_str());
  // A pipe left by an earlier run is reused, hence EEXIST is no failure.
  if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) {
    ::close(fd);
    return false;
  }
  _fd = fd;
  _path = path;
  return true;
}

std::vector<std::string> DeepLinkMailbox::Receive() {
  std::vector<std::string> links;
  if (_fd < 0) return links;
  char buffer[4096];
  while (true) {
    const ssize_t got = ::read(_fd, buffer, sizeof buffer);
    if (got <= 0) break;  // nothing now (EAGAIN), or no writer at the moment (0)
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        // Empty lines yield no link, and the end of an over-long line only ends the discarding.
        if (!_discarding && !_partial.empty()) links.push_back(_partial);
        _partial.clear();
        _discarding = false;
      } else if (!_discarding) {
        _partial += c;
        // Reached at character 2049: the text so far is dropped and the rest skipped up to the
        // next line break, even across calls.
        if (_partial.size() > kMaxLinkLength) {
          _partial.clear();
          _discarding = true;
        }
      }
    }
  }
  return links;
}
