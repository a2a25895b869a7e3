/*
 * Provides the layer's scene object, its HTTP protocol, transaction ids and log output. Instance
 * creates the object on demand and HTTP attaches the protocol to it, while ids and logging work
 * without either.
 */
#include "net/ucss/UCSS.h"

#include <cstdio>
#include <iomanip>
#include <mutex>
#include <random>
#include <sstream>

#include "net/ucss/Common.h"
#include "net/ucss/HTTPProtocol.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Scene.h"
#include "platform/loop/Time.h"

namespace Ucss {

namespace {
UCSS::LogSink& Sink() {
  static UCSS::LogSink sink;
  return sink;
}

std::mt19937& Random() {
  static std::mt19937 random{std::random_device{}()};
  return random;
}

std::string NewGuid() {
  std::uniform_int_distribution<unsigned> byte(0, 255);
  unsigned char b[16];
  for (auto& x : b) x = static_cast<unsigned char>(byte(Random()));
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 digits, 4 hyphens and the closing zero.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}
}  // namespace

// Creates the object under "Controllers" whenever the reference is empty, not just once per
// process.
UCSS& UCSS::Instance() {
  static ObjectRef<UCSS> instance;
  if (!instance) {
    GameObject* object = GameObject::Create("UCSS", Scene::Find("Controllers"));
    instance = object->AddComponent<UCSS>();
  }
  return *instance.get();
}

HTTPProtocol& UCSS::HTTP() {
  if (auto* http = gameObject()->GetComponent<HTTPProtocol>()) return *http;
  auto* http = gameObject()->AddComponent<HTTPProtocol>();
  // Run only for a new component, because Init clears the transaction table.
  http->Init();
  return *http;
}

// The GUID, random number and clock make ids differ even for equal data, so one address can be
// requested twice at the same time.
std::string UCSS::GenerateTransactionId(const std::string& data) {
  std::uniform_int_distribution<int> number(0, 999998);
  std::string digest = Common::Md5Sum(std::to_string(Common::GetSeconds()) + std::to_string(number(Random())) + data);
  std::ostringstream realtime;
  realtime << static_cast<float>(Time::realtimeSinceStartup());
  return data + NewGuid() + digest + realtime.str();
}

void UCSS::SetDebugLog(LogSink sink) { Sink() = std::move(sink); }

void UCSS::LogWarning(const std::string& text) {
  // An empty sink sends the text to stderr, so SetDebugLog with an empty function restores that
  // output.
  if (Sink()) Sink()(text);
  else std::fprintf(stderr, "%s\n", text.c_str());
}

void UCSS::LogError(const std::string& text) { LogWarning(text); }

}  // namespace Ucss
