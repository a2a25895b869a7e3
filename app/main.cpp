// The client: options, data folder, the run's log, then the main loop until quit.
#include <csignal>
#include <cstdio>
#include <string>

#include "CommandLine.h"
#include "core/persistentlog/Logger.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/Time.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"

int AppVersionCode();

namespace {

volatile std::sig_atomic_t quitSignal = 0;

void OnQuitSignal(int) { quitSignal = 1; }

// Quits on SIGINT/SIGTERM, and after --quit-after seconds of game time.
void InstallQuitCheck(const AppOptions& options) {
  std::signal(SIGINT, OnQuitSignal);
  std::signal(SIGTERM, OnQuitSignal);
  double quitAfter = options.quitAfter.value_or(-1);
  MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Update, [quitAfter](float) {
    if (quitSignal || (quitAfter >= 0 && Time::time() >= quitAfter)) MainLoop::Instance().Quit(0);
  });
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (auto exitCode = CommandLine::Parse(argc, argv, options)) return *exitCode;
  if (Status applied = CommandLine::Apply(options); !applied) {
    std::fprintf(stderr, "zarvento: %s\n", applied.error().message.c_str());
    return 2;
  }

  Orvella::PersistentLog::Logger::Do();
  PistiLogger::Log("Application started. Version : " + std::to_string(AppVersionCode()) +
                   " Server : " + BuildSettings::ServerAddress());

  InstallQuitCheck(options);
  int exitCode = MainLoop::Instance().RunRealtime(options.timeScale);

  PistiLogger::Log("Application quit. Exit code : " + std::to_string(exitCode));
  PlatformServices::Reset();
  return exitCode;
}
