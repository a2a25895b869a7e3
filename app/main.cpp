// The client: options, data folder, the run's log, the embedded server when no server is
// configured, the scene, then the main loop until quit; on the way out the connection's quit
// path, the scene and the embedded server go, in that order.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include <SDL.h>

#include "AutomationDriver.h"
#include "Autoplay.h"
#include "CommandLine.h"
#include "EmbeddedServer.h"
#include "EmbeddedServerWatch.h"
#include "MessageScreens.h"
#include "LinkHandoff.h"
#include "SceneAssembly.h"
#include "core/persistentlog/Logger.h"
#include "core/persistentlog/PistiLogger.h"
#include "net/NetworkManager.h"
#include "platform/gameserver/Client.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"
#include "screens/UIManager.h"
#include "lobby/Carousel.h"
#include "lobby/CarouselView.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/http/ImageCache.h"
#include "platform/render/Input.h"
#include "platform/render/SdlRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/artwork/Artwork.h"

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

// A fresh key for each embedded server: nothing but this client ever knows it.
std::string RandomKey() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key;
  for (int i = 0; i < 32; ++i) key += kHex[random() % 16];
  return key;
}

// With no server configured the client plays against its own, beside it in the bin folder.
bool StartEmbeddedServer(EmbeddedServer& server, const AppOptions& options) {
  if (options.serverKey.empty() && BuildSettings::ServerKey() == BuildSettings::kDefaultServerKey)
    BuildSettings::SetServerKey(RandomKey());
  EmbeddedServer::Options start;
  start.dataDir = (std::filesystem::path(Application::PersistentDataPath()) / "server").string();
  start.serverKey = BuildSettings::ServerKey();
  // A bot at once, and a bot that throws as soon as the table has shown the last throw (about
  // 1.5 s of game time): quicker bots throw into the capture animation and lock the hand.
  start.extraArguments = {"--bot-wait", "1", "--bot-delay", std::to_string(1.5 / options.timeScale)};
  auto port = server.Start(start);
  if (!port) {
    std::fprintf(stderr, "zarvento: %s\n", port.error().message.c_str());
    PistiLogger::Log("Embedded server did not start. Cause : " + port.error().message);
    return false;
  }
  BuildSettings::SetServerAddress(server.Address());
  PistiLogger::Log("Embedded server started. Address : " + server.Address() + " Pid : " + std::to_string(server.Pid()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  if (auto exitCode = CommandLine::Parse(argc, argv, options)) return *exitCode;
  if (Status applied = CommandLine::Apply(options); !applied) {
    std::fprintf(stderr, "zarvento: %s\n", applied.error().message.c_str());
    return 2;
  }
  std::optional<std::vector<AutomationDriver::Command>> script;
  if (!options.script.empty()) {
    auto commands = AutomationDriver::Load(options.script);
    if (!commands) {
      std::fprintf(stderr, "zarvento: %s\n", commands.error().message.c_str());
      return 2;
    }
    script = commands.value();
  }

  if (!options.openLink.empty() && LinkHandoff::HandToRunningApp(options.openLink)) {
    std::printf("zarvento: the link went to the app already running\n");
    return 0;
  }

  Orvella::PersistentLog::Logger::Do();
  EmbeddedServer embedded;
  if (!BuildSettings::IsServerConfigured()) StartEmbeddedServer(embedded, options);
  PistiLogger::Log("Application started. Version : " + std::to_string(AppVersionCode()) +
                   " Server : " + BuildSettings::ServerAddress());

  Artwork::RegisterAll();
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<Input> input;
  std::unique_ptr<IAudioDevice> audio;
  if (!options.headless) {
    if (auto opened = SdlRenderer::Create({}); opened) {
      renderer = std::move(opened.value());
      PistiLogger::Log("Window opened. Renderer : " + renderer->driverName());
      if (auto mixer = SdlAudioDevice::Open(); mixer) audio = std::move(mixer.value());
      else std::fprintf(stderr, "zarvento: %s; playing silently\n", mixer.error().message.c_str());
    } else {
      std::fprintf(stderr, "zarvento: %s; running headless\n", opened.error().message.c_str());
    }
  }
  if (!renderer && !options.screenshotOnExit.empty()) std::fprintf(stderr, "zarvento: --screenshot-on-exit needs a window\n");
  Screen::SimulateNotchFromEnvironment();

  LinkHandoff::Listen(options.openLink);
  auto assembly = std::make_unique<SceneAssembly>(std::move(audio));
  assembly->Build();
  if (renderer) {
    input = std::make_unique<Input>(*renderer);
    UIManager* um = assembly->um;
    input->onBackKey = [um] { um->BackKeyPressed(); };
    assembly->carousel->pointer = input.get();
    assembly->carouselView->pointer = input.get();
    renderer->SetPictureSource([](const std::string& name) { return DownloadImageManager::Cache().EncodedBytes(name); });
    input->AttachToMainLoop();
    renderer->AttachToMainLoop();
  }
  auto quitWith = [](int exitCode) { MainLoop::Instance().Quit(exitCode); };

  if (embedded.IsRunning()) {
    auto* watch = GameObject::Create("EmbeddedServerWatch", assembly->controllers())->AddComponent<EmbeddedServerWatch>();
    watch->server = &embedded;
    NetworkManager* nm = assembly->nm;
    watch->moved = [nm](const std::string& address) {
      BuildSettings::SetServerAddress(address);
      auto client = Client::FromUrl(address, BuildSettings::ServerKey());
      if (client) nm->UseClient(std::shared_ptr<IClient>(std::move(client.value())));
    };
  }

  Autoplay* autoplay = nullptr;
  if (options.autoplay) {
    autoplay = GameObject::Create("Autoplay", assembly->controllers())->AddComponent<Autoplay>();
    autoplay->options.matches = options.matches;
    autoplay->options.room = options.room;
    autoplay->options.points = options.points;
    autoplay->gm = assembly->gm;
    autoplay->cm = assembly->cm;
    autoplay->pm = assembly->pm;
    autoplay->um = assembly->um;
    autoplay->carouselView = assembly->carouselView;
    autoplay->finished = quitWith;
  }

  if (script) {
    auto* driver = GameObject::Create("AutomationDriver", assembly->controllers())->AddComponent<AutomationDriver>();
    UIManager* um = assembly->um;
    driver->backKey = [um] { um->BackKeyPressed(); };
    driver->finished = quitWith;
    if (renderer) driver->screenshot = [&renderer](const std::string& file) { return renderer->Screenshot(file); };
    if (autoplay) driver->autoplay = [autoplay](bool on) { autoplay->held = !on; };
    AddMessageActions(*driver, assembly->messages);
    driver->Play(*script);
  }
  InstallQuitCheck(options);
  int exitCode = MainLoop::Instance().RunRealtime(options.timeScale);

  // The connection's quit path: a running search is abandoned, the player goes offline and the
  // socket starts closing; a few frames let what it queued go out.
  assembly->nm->OnApplicationQuit();
  MainLoop::Instance().RunFrames(3);
  PistiLogger::Log("Application quit. Exit code : " + std::to_string(exitCode));
  if (renderer && !options.screenshotOnExit.empty())
    if (Status shot = renderer->Screenshot(options.screenshotOnExit); !shot) std::fprintf(stderr, "zarvento: %s\n", shot.error().message.c_str());
  Scene::Reset();
  assembly.reset();
  input.reset();
  renderer.reset();
  SDL_Quit();  // the window's and the sound's subsystems, and what SDL opened for them (D-Bus)
  embedded.Stop();
  if (embedded.WasKilled()) std::fprintf(stderr, "zarvento: the embedded server had to be killed\n");
  PlatformServices::Reset();
  return exitCode;
}
