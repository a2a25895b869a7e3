/*
 * Turns the program's arguments into global client settings in two steps. Parse checks the
 * arguments and fills an AppOptions without touching any setting; Apply then pushes the settings
 * among them into Application, BuildSettings and the platform services. The run options, such as
 * the time scale, the script and the autoplay choices, are only stored, for the caller to read.
 */
#include "CommandLine.h"

#include <filesystem>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "platform/services/LocalPush.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"

namespace {

// Only the prefix is compared, in lower case; the host and port after it are not looked at.
bool IsServerAddress(const std::string& address) {
  return address.starts_with("http://") || address.starts_with("https://");
}

}  // namespace

// Each add_option binds a field of `options` by reference, and app.parse writes through it, so a
// flag that is not given leaves its field's default in place.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, AppOptions& options) {
  CLI::App app{"Zarvento: online Pişti for virtual chips."};
  app.add_option("--server", options.server, "the game server's base address, http://HOST:PORT (https for TLS)")
      ->check([](const std::string& value) {
        // CLI11 takes an empty string from a check as acceptance and any other text as the error
        // to report.
        return IsServerAddress(value) ? std::string() : "must start with http:// or https://";
      });
  app.add_option("--server-key", options.serverKey, "the game server's key");
  app.add_option("--data-dir", options.dataDir, "the persistent data folder (default $XDG_DATA_HOME/zarvento)");
  app.add_option("--device-id", options.deviceId, "the device id to sign in with (10 to 128 characters)")
      ->check([](const std::string& value) {
        return value.size() >= 10 && value.size() <= 128 ? std::string() : "must have 10 to 128 characters";
      });
  app.add_flag("--headless", options.headless, "no window, silent audio");
  // The field is an optional, so leaving the flag out stays distinct from giving 0, which the
  // check accepts.
  app.add_option("--quit-after", options.quitAfter, "quit after SECONDS of game time")->check(CLI::NonNegativeNumber);
  app.add_option("--time-scale", options.timeScale, "run the game clock X times as fast as the wall clock")
      ->check(CLI::PositiveNumber);
  app.add_option("--config", options.configFile, "a JSON settings file (default DIR/settings.json)");
  app.add_option("--open-notification", options.openNotification,
                 "start as if a push notification with this JSON additional data was opened");
  app.add_option("--script", options.script, "run the automation commands of FILE (tap, wait, type, expect, dump…)")
      ->check(CLI::ExistingFile);
  app.add_flag("--autoplay", options.autoplay, "play matches as a player would and print one line per match");
  app.add_option("--room", options.room, "the room autoplay plays in, 0 the cheapest (default: the first it can afford)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--points", options.points, "autoplay's target score")->check(CLI::IsMember({21, 51}));
  app.add_option("--matches", options.matches, "how many matches autoplay plays")->check(CLI::PositiveNumber);
  app.add_option("--open-link", options.openLink,
                 "open the app from this link (a friend link); a running app on the same data folder takes it");
  app.add_option("--screenshot-on-exit", options.screenshotOnExit, "write the last frame to FILE when quitting (window only)");
  app.add_option("--social-name", options.socialName, "the name the social network's sign-in is made with");
  app.add_option("--social-email", options.socialEmail, "the e-mail the social network's sign-in is made with")
      ->check([](const std::string& value) {
        // size() counts bytes, so a letter outside ASCII uses up more than one of the 128.
        return !value.empty() && value.size() <= 128 ? std::string() : "must have 1 to 128 characters";
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 throws for --help as well as for bad input; exit prints the fitting text and returns
    // the matching code.
    return app.exit(e);
  }
  return std::nullopt;
}

// The data folder has to be set first, because the default settings file is looked up inside it.
// An error returns at once and leaves the settings made before it in force.
Status CommandLine::Apply(const AppOptions& options) {
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  if (!options.deviceId.empty()) Application::SetDeviceUniqueIdentifier(options.deviceId);

  std::string configFile = options.configFile;
  if (configFile.empty()) {
    std::string defaultFile = (std::filesystem::path(Application::PersistentDataPath()) / "settings.json").string();
    // A missing default file is simply skipped, whereas a path given with --config goes to
    // LoadFile without this test, so its failure is reported.
    if (std::filesystem::exists(defaultFile)) configFile = defaultFile;
  }
  if (!configFile.empty()) {
    if (Status loaded = BuildSettings::LoadFile(configFile); !loaded) return loaded;
  }
  // Later calls override earlier ones, so the environment is read after the file and the flags
  // come last. An empty flag counts as not given and cannot blank out a value.
  BuildSettings::LoadEnvironment();
  if (!options.server.empty()) BuildSettings::SetServerAddress(options.server);
  if (!options.serverKey.empty()) BuildSettings::SetServerKey(options.serverKey);

  if (!options.socialName.empty() || !options.socialEmail.empty()) {
    // Only the local implementation accepts a made-up account; with another one the two options
    // have no effect.
    if (auto* social = dynamic_cast<LocalSocialNetwork*>(&PlatformServices::SocialNetwork()))
      social->SetAccount(options.socialName, options.socialEmail);
  }
  if (!options.openNotification.empty()) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // either, so broken JSON and valid JSON such as [1] end in the same error.
    nlohmann::json data = nlohmann::json::parse(options.openNotification, nullptr, false);
    if (!data.is_object()) return Error{"--open-notification is not a JSON object"};
    if (auto* push = dynamic_cast<LocalPush*>(&PlatformServices::Push())) {
      PushNotification notification;
      notification.additionalData = std::move(data);
      push->InjectOpenedNotification(std::move(notification));
    }
  }
  return Unit{};
}
