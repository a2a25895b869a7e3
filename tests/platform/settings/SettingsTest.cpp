/*
 * Checks where the settings get their values from (built-in defaults, a JSON file, environment
 * variables, command-line flags) and how they reach the running application. Parse fills an
 * AppOptions from an argument list and CommandLine::Apply carries it into BuildSettings and
 * Application; tests run both in turn or just one of them. That state is static and the
 * environment belongs to the whole process, so the fixture undoes what a test may leave behind.
 * The last test works without the fixture and restores the variable it changes by itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "../../core/CoreFixture.h"
#include "CommandLine.h"

namespace {

class SettingsTest : public CoreFixture {
 protected:
  // Names() pairs a setting with its environment variable. Unsetting them here keeps a variable
  // set in one test from overriding the file values of the next.
  void TearDown() override {
    for (const auto& [key, variable] : BuildSettings::Names()) unsetenv(variable.c_str());
    Application::SetHeadless(false);
    Application::SetDeviceUniqueIdentifier("");
    CoreFixture::TearDown();
  }
  // Adds the program name as argv[0], which is not an option, to its own copy of the list. An
  // empty result means the program goes on; a value is the exit code to stop with, 0 after --help
  // and non-zero after a bad argument.
  std::optional<int> Parse(std::vector<const char*> args, AppOptions& options) {
    args.insert(args.begin(), "zarvento");
    return CommandLine::Parse(static_cast<int>(args.size()), args.data(), options);
  }
};

TEST_F(SettingsTest, DefaultsPointAtTheLocalServer) {
  EXPECT_EQ(BuildSettings::ServerAddress(), "http://127.0.0.1:7350");
  // The fallback address is usable but does not count as configured; setting one does, even on the
  // same host.
  EXPECT_FALSE(BuildSettings::IsServerConfigured());
  EXPECT_EQ(BuildSettings::ServerKey(), "defaultkey");
  // The trailing slash is dropped, so the bases derived below join with a single one: ":40123/"
  // gives ":40123/site/".
  BuildSettings::SetServerAddress("http://127.0.0.1:40123/");
  EXPECT_TRUE(BuildSettings::IsServerConfigured());
  EXPECT_EQ(BuildSettings::ServerAddress(), "http://127.0.0.1:40123");
  EXPECT_EQ(BuildSettings::WebSiteBase(), "http://127.0.0.1:40123/site/");
  EXPECT_EQ(BuildSettings::SocialPictureBase(), "http://127.0.0.1:40123/pictures/");
  EXPECT_EQ(BuildSettings::StorageBase(), "http://127.0.0.1:40123/storage/");
  EXPECT_EQ(BuildSettings::StorageBucket(), "zarvento-logs");
  EXPECT_EQ(BuildSettings::AdRewardedId().size(), 36u);
}

TEST_F(SettingsTest, FileThenEnvironmentThenFlags) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before
  // Apply reads it. No config file is named in the options: settings.json is found through the
  // data folder.
  std::ofstream(dir.path() / "settings.json") << R"({"server": "http://file:1", "server_key": "file-key",
      "site_base": "https://site.example/", "storage_bucket": "file-bucket", "push_app_id": "file-push",
      "unknown": "ignored", "ad_banner_id": 5})";
  setenv("ZARVENTO_SERVER_KEY", "env-key", 1);
  setenv("ZARVENTO_STORAGE_BUCKET", "env-bucket", 1);
  AppOptions options;
  // An empty optional is what passes here: no exit code was asked for.
  ASSERT_FALSE(Parse({"--data-dir", dir.str().c_str(), "--server", "https://flag:2"}, options));
  ASSERT_TRUE(CommandLine::Apply(options));
  EXPECT_EQ(BuildSettings::ServerAddress(), "https://flag:2");
  EXPECT_EQ(BuildSettings::ServerKey(), "env-key");
  EXPECT_EQ(BuildSettings::StorageBucket(), "env-bucket");
  EXPECT_EQ(BuildSettings::PushAppId(), "file-push");
  EXPECT_EQ(BuildSettings::WebSiteBase(), "https://site.example/");  // set on its own: not derived
  EXPECT_EQ(BuildSettings::StorageBase(), "https://flag:2/storage/");
  EXPECT_EQ(BuildSettings::AdBannerId().size(), 36u);  // a non-text value is ignored
}

TEST_F(SettingsTest, AMissingOrBrokenConfigFileIsAnError) {
  AppOptions options;
  options.configFile = (dir.path() / "none.json").string();
  // A config file that is named must exist, whereas a data folder without settings.json is
  // accepted, as the nested folder further down shows.
  EXPECT_FALSE(CommandLine::Apply(options));
  std::ofstream(dir.path() / "broken.json") << "{not json";
  options.configFile = (dir.path() / "broken.json").string();
  Status applied = CommandLine::Apply(options);
  ASSERT_FALSE(applied);
  EXPECT_NE(applied.error().message.find("broken.json"), std::string::npos);
  // Neither failed call has changed the address.
  EXPECT_EQ(BuildSettings::ServerAddress(), "http://127.0.0.1:7350");
}

TEST_F(SettingsTest, CommandLineReadsEveryOption) {
  AppOptions options;
  // c.json does not exist here: Parse just records the name, and opening the file is left to
  // Apply.
  ASSERT_FALSE(Parse({"--server", "http://127.0.0.1:9", "--server-key", "k", "--data-dir", "/tmp/x", "--device-id",
                      "device-0123456789", "--headless", "--quit-after", "1.5", "--time-scale", "10", "--config",
                      "c.json", "--open-notification", R"({"prize":"5000"})"},
                     options));
  EXPECT_EQ(options.server, "http://127.0.0.1:9");
  EXPECT_EQ(options.serverKey, "k");
  EXPECT_EQ(options.dataDir, "/tmp/x");
  EXPECT_EQ(options.deviceId, "device-0123456789");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.quitAfter, 1.5);
  EXPECT_EQ(options.timeScale, 10.0);
  EXPECT_EQ(options.configFile, "c.json");
  EXPECT_EQ(options.openNotification, R"({"prize":"5000"})");
}

TEST_F(SettingsTest, CommandLineRefusesBadValues) {
  const std::vector<std::vector<const char*>> bad = {
      {"--server", "ftp://x"}, {"--time-scale", "0"},    {"--time-scale", "fast"},
      {"--quit-after", "-1"},  {"--device-id", "short"}, {"--no-such-option"},
  };
  for (const auto& args : bad) {
    AppOptions options;
    // Both captures end before the assertions, because a failing ASSERT leaves the test at once
    // and would leave the streams captured.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    std::optional<int> exitCode = Parse(args, options);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(exitCode.has_value()) << args[0];
    EXPECT_NE(*exitCode, 0) << args[0];
  }
  AppOptions options;
  testing::internal::CaptureStdout();
  std::optional<int> help = Parse({"--help"}, options);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("--quit-after"), std::string::npos);
  // An empty optional does not equal 0, so this also proves that --help asks the program to stop.
  EXPECT_EQ(help, 0);
}

TEST_F(SettingsTest, ApplySetsTheDataFolderHeadlessAndDeviceId) {
  AppOptions options;
  // Two missing levels, so the parent folder has to be created as well.
  options.dataDir = (dir.path() / "nested" / "data").string();
  options.headless = true;
  options.deviceId = "given-device-id";
  ASSERT_TRUE(CommandLine::Apply(options));
  EXPECT_EQ(Application::PersistentDataPath(), options.dataDir);
  EXPECT_TRUE(std::filesystem::is_directory(options.dataDir));  // created when missing
  EXPECT_TRUE(Application::IsHeadless());
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), "given-device-id");
}

TEST_F(SettingsTest, TheDeviceIdIsGeneratedOnceAndKept) {
  Application::SetDeviceUniqueIdentifier("");
  std::string first = Application::DeviceUniqueIdentifier();
  EXPECT_GE(first.size(), 10u);
  Application::SetDeviceUniqueIdentifier("");  // as a new run would start
  EXPECT_EQ(Application::DeviceUniqueIdentifier(), first);
  // The id is kept between runs in this file of the data folder.
  std::ofstream(dir.path() / "device_id") << "bad";  // too short: replaced
  Application::SetDeviceUniqueIdentifier("");
  EXPECT_NE(Application::DeviceUniqueIdentifier(), "bad");
}

TEST(Application, DefaultDataFolderFollowsXdgThenHome) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The text is copied because setenv may invalidate the pointer from getenv; later on, xdg is
  // used just to tell whether the variable was set.
  std::string savedXdg = xdg ? xdg : "";
  setenv("XDG_DATA_HOME", "/srv/data", 1);
  EXPECT_EQ(Application::DefaultDataPath(), "/srv/data/zarvento");
  unsetenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(Application::DefaultDataPath(), std::string(home) + "/.local/share/zarvento");
  }
  if (xdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
