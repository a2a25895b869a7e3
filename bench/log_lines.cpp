// Log lines per second through PistiLogger::Log (the file opened, appended and closed for every
// line) beside a plain std::ofstream append kept open, the limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/persistentlog/Logger.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/settings/Application.h"

namespace fs = std::filesystem;

namespace {

const std::string kMessage = "Match Joined. Room Id : 3 Match Id : 5c1f0e1a-7b7e-4c61-9a43-6a2f3d8e9b10";

fs::path MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "zarvento-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

// One run's log file for every benchmark, in a folder removed at the end.
void PistiLoggerLog(benchmark::State& state) {
  for (auto _ : state) PistiLogger::Log(kMessage);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PistiLoggerLog);
// The main loop and the network thread at once, and two more: lines wait for the writer's lock.
BENCHMARK(PistiLoggerLog)->Threads(4)->UseRealTime();

void OfstreamAppendKeptOpen(benchmark::State& state) {
  std::ofstream out(fs::path(Application::PersistentDataPath()) / "plain.txt", std::ios::app);
  std::string line = "\n[ 2024/01/31 ] [ 13:45:12 ] [ Zarvento : " + kMessage + " ]";
  for (auto _ : state) out << line;
  out.flush();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(OfstreamAppendKeptOpen);

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = MakeTempDir();
  Application::SetPersistentDataPath(dir.string());
  Orvella::PersistentLog::Logger::Do();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(dir);
  return 0;
}
