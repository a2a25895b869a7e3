#pragma once
// The single access point of the transaction layer. Instance() creates the layer on first use;
// HTTP() creates, initialises and returns its HTTP protocol. The per-frame check runs in the
// main loop's Update phase.
#include <functional>
#include <memory>
#include <string>

namespace Ucss {

class HTTPProtocol;

class UCSS {
 public:
  static UCSS& Instance();
  HTTPProtocol& HTTP();

  // data + a new GUID + Md5Sum(GetSeconds + a random 0..999998 + data) + the real time since start.
  static std::string GenerateTransactionId(const std::string& data);

  // The engine's debug log; by default standard error.
  using LogSink = std::function<void(const std::string&)>;
  static void SetDebugLog(LogSink sink);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);

  // Tests: drop the layer and its transactions.
  static void Destroy();

  ~UCSS();

 private:
  UCSS();
  std::unique_ptr<HTTPProtocol> _http;
  int _phaseHandler = 0;
};

}  // namespace Ucss
