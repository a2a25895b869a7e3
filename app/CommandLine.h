#pragma once
// The client's command line. Every option lands in AppOptions; Apply turns them into the
// settings the rest of the client reads (data folder, build settings, headless, injected push).
#include <optional>
#include <string>

#include "platform/loop/Result.h"

struct AppOptions {
  std::string server;               // --server http://HOST:PORT (https for TLS)
  std::string serverKey;            // --server-key KEY
  std::string dataDir;              // --data-dir DIR
  std::string deviceId;             // --device-id ID
  bool headless = false;            // --headless
  std::optional<double> quitAfter;  // --quit-after SECONDS (virtual: wall time × time scale)
  double timeScale = 1.0;           // --time-scale X
  std::string configFile;           // --config FILE
  std::string openNotification;     // --open-notification JSON (the notification's additional data)
  std::string script;               // --script FILE: the automation driver's commands
  bool autoplay = false;            // --autoplay: play matches as a player would
  std::optional<int> room;          // --room N: the room autoplay picks (0 the cheapest)
  int points = 21;                  // --points 21|51: autoplay's target score
  int matches = 1;                  // --matches N: autoplay's number of matches
  std::string screenshotOnExit;     // --screenshot-on-exit FILE (window builds)
  // --social-name NAME, --social-email EMAIL: who signs in on the social network's own screen
  std::string socialName;
  std::string socialEmail;
  std::string openLink;             // --open-link URL: as if the platform opened the app from it
};

class CommandLine {
 public:
  // Fills `options`. Returns an exit code when the program should stop now (--help: 0, a bad
  // option: non-zero, with the message printed), nothing when it should run.
  static std::optional<int> Parse(int argc, const char* const* argv, AppOptions& options);
  // Data folder, then settings: defaults, the config file (--config, else DIR/settings.json when
  // present), the environment, the flags. An error for a missing --config file or bad JSON.
  static Status Apply(const AppOptions& options);
};
