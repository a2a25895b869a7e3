#pragma once
// The single access point of the transaction layer: a scene object named "UCSS" (placed under
// "Controllers" when that object exists) carrying this component. HTTP() adds, initialises and
// returns its HTTP protocol, whose per-frame check then runs with the scene's updates.
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"

namespace Ucss {

class HTTPProtocol;

class UCSS : public Behaviour {
 public:
  // Creates the object on first use (and again after the scene was reset).
  static UCSS& Instance();
  HTTPProtocol& HTTP();

  // data + a new GUID + Md5Sum(GetSeconds + a random 0..999998 + data) + the real time since start.
  static std::string GenerateTransactionId(const std::string& data);

  // The engine's debug log; by default standard error.
  using LogSink = std::function<void(const std::string&)>;
  static void SetDebugLog(LogSink sink);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
};

}  // namespace Ucss
