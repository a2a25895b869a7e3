#pragma once
// Where the app keeps its files and how it runs. Set once at start from the command line.
#include <string>

class Application {
 public:
  // The persistent data folder: --data-dir, else $XDG_DATA_HOME/zarvento, else
  // ~/.local/share/zarvento. Created when missing.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
  // The default folder when none is given.
  static std::string DefaultDataPath();

  static bool IsHeadless() { return _headless; }
  static void SetHeadless(bool headless) { _headless = headless; }

  // The device's stable identifier: --device-id when given, else one generated at the first run
  // and kept in "<data folder>/device_id".
  static std::string DeviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id) { _deviceId = std::move(id); }

  // Tests: back to the defaults.
  static void Reset();

 private:
  static inline std::string _dataPath;
  static inline std::string _deviceId;
  static inline bool _headless = false;
};
