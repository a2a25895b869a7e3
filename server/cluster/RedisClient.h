#pragma once
// One connection to Redis (hiredis), commands sent as argument lists, so no text a player wrote
// is ever parsed as a command. Safe from several threads (one command at a time). Throws
// std::runtime_error when Redis cannot be reached; reconnects at the next command after a loss.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct redisContext;

namespace Server {

struct RedisAddress {
  std::string host;
  int port = 6379;
  int db = 0;
  std::string password;  // sent with AUTH when not empty; never part of the address text
  // "redis://HOST:PORT[/DB]"; nullopt when it is not one.
  static std::optional<RedisAddress> Parse(const std::string& url);
};

struct RedisReply {
  enum class Type { Nil, Text, Integer, List, Status };
  Type type = Type::Nil;
  std::string text;  // Text, Status
  std::int64_t integer = 0;
  std::vector<RedisReply> list;
  bool IsNil() const { return type == Type::Nil; }
};

class RedisClient {
 public:
  explicit RedisClient(RedisAddress address);
  ~RedisClient();
  RedisClient(const RedisClient&) = delete;
  RedisClient& operator=(const RedisClient&) = delete;

  RedisReply Command(std::initializer_list<std::string_view> args);
  RedisReply Command(const std::vector<std::string>& args);
  const RedisAddress& Address() const { return _address; }

 private:
  void Connect();
  RedisReply Run(const std::vector<std::string_view>& args);

  RedisAddress _address;
  std::mutex _mutex;
  redisContext* _context = nullptr;
};

// Opens a connection that only listens: SUBSCRIBE to the channels, then every message of them is
// handed to `onMessage` on a thread of its own until Stop.
class RedisSubscriber {
 public:
  using Handler = std::function<void(const std::string& channel, const std::string& message)>;
  RedisSubscriber(RedisAddress address, std::vector<std::string> channels, Handler onMessage);
  ~RedisSubscriber();
  void Stop();

 private:
  void Loop();
  RedisAddress _address;
  std::vector<std::string> _channels;
  Handler _onMessage;
  std::mutex _contextMutex;  // Stop wakes the thread through the context the thread may replace
  redisContext* _context = nullptr;
  std::atomic<bool> _stopping{false};
  std::thread _thread;
};

}  // namespace Server
