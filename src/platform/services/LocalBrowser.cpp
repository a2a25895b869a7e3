#include "platform/services/LocalBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/settings/Application.h"

extern char** environ;

namespace {

bool IsWebAddress(const std::string& url) {
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.starts_with("http://") || lower.starts_with("https://");
}

}  // namespace

bool LocalBrowser::OpenURL(const std::string& url) {
  // A web address only, handed over as one argument: never through a shell.
  if (!IsWebAddress(url) || url.find_first_of("\r\n") != std::string::npos) return false;
  _opened.push_back(url);
  if (Application::IsHeadless()) {
    // No browser without a window: the address goes to standard output, where scripts read it.
    std::printf("browser %s\n", url.c_str());
    std::fflush(stdout);
    return true;
  }
  ReapChildren();
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) == 0) _children.push_back(pid);
  return true;
}

void LocalBrowser::ReapChildren() {
  std::erase_if(_children, [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}
