/*
 * Resolves the data folder and the device id lazily and caches both; the id lives in a file inside
 * that folder, so the folder must be set before the id is first asked for.
 */
#include "platform/settings/Application.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

// An empty variable counts as unset.
std::string Application::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg) return (fs::path(xdg) / "zarvento").string();
  const char* home = std::getenv("HOME");
  if (home && *home) return (fs::path(home) / ".local" / "share" / "zarvento").string();
  return (fs::temp_directory_path() / "zarvento").string();
}

std::string Application::PersistentDataPath() {
  if (_dataPath.empty()) _dataPath = DefaultDataPath();
  // The error code form does not throw: the path is returned even when the folder could not be
  // created.
  std::error_code ec;
  fs::create_directories(_dataPath, ec);
  return _dataPath;
}

void Application::SetPersistentDataPath(std::string path) { _dataPath = std::move(path); }

std::string Application::DeviceUniqueIdentifier() {
  // An id set by the caller is used as it is, without the check below.
  if (!_deviceId.empty()) return _deviceId;
  fs::path file = fs::path(PersistentDataPath()) / "device_id";
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  // The server wants 10 to 128 printable characters; a damaged file gets a new id.
  bool valid = id.size() >= 10 && id.size() <= 128;
  for (char c : id) valid = valid && c > ' ' && c < 127;
  if (!valid) {
    std::random_device random;
    std::uniform_int_distribution<int> hexDigit(0, 15);
    id.clear();
    // 32 hex digits, well inside the accepted length.
    for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[hexDigit(random)];
    std::ofstream(file, std::ios::trunc) << id << '\n';
  }
  _deviceId = id;
  return _deviceId;
}

// Leaves the id file on disk.
void Application::Reset() {
  _dataPath.clear();
  _deviceId.clear();
  _headless = false;
}
