#pragma once
// How a second start of the app hands its link to the one already running, as a phone's system
// hands a link to the open app: a named pipe in the data folder. The running app listens on it
// and reads whole lines without blocking; a later start finds a listener there, writes its link
// as one line and exits. A pipe nobody listens on (a crashed run) is not a listener.
#include <string>
#include <vector>

class DeepLinkMailbox {
 public:
  // Longer links are not passed (a line up to this size is written in one piece).
  static constexpr std::size_t kMaxLinkLength = 2048;
  static constexpr const char* kFileName = "links.fifo";

  DeepLinkMailbox() = default;
  ~DeepLinkMailbox();
  DeepLinkMailbox(const DeepLinkMailbox&) = delete;
  DeepLinkMailbox& operator=(const DeepLinkMailbox&) = delete;

  // Hands `link` to an app listening on `folder`; false when none listens or the link cannot go
  // (empty, too long, a line break in it).
  static bool HandToRunning(const std::string& folder, const std::string& link);
  // Starts listening on `folder`; false (and nothing listens) when the pipe cannot be made.
  bool Open(const std::string& folder);
  bool IsOpen() const { return _fd >= 0; }
  // The links that arrived since the last call, in order; never blocks. An over-long line is
  // dropped whole.
  std::vector<std::string> Receive();

 private:
  int _fd = -1;
  std::string _path;
  std::string _partial;
  bool _discarding = false;
};
