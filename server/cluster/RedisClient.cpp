/*
 * Talks to Redis over hiredis in two ways: request and reply on a shared connection, and a
 * listening connection with its own thread. Both get their context from Open, which connects,
 * authenticates and picks the database, so a context that comes back is ready for use. Commands
 * pass through Run, which holds a mutex for the whole exchange and turns the hiredis reply into an
 * owned RedisReply. The subscriber confirms its channels before its thread starts, then reads
 * until the connection fails or Stop shuts the socket down.
 */
#include "cluster/RedisClient.h"

#include <hiredis/hiredis.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <iostream>
#include <stdexcept>

namespace Server {

namespace {
// Copies a hiredis reply tree into values that own their memory, so the caller can free the
// original at once. Lists recurse element by element. A null pointer or a nil reply leaves the
// default type, Nil, while an error reply, even one nested in a list, becomes an exception; the
// caller still has to free the reply then.
RedisReply Convert(const redisReply* reply) {
  RedisReply out;
  if (!reply) return out;
  switch (reply->type) {
    case REDIS_REPLY_STRING:
      out.type = RedisReply::Type::Text;
      out.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_STATUS:
      out.type = RedisReply::Type::Status;
      out.text.assign(reply->str, reply->len);
      break;
    case REDIS_REPLY_INTEGER:
      out.type = RedisReply::Type::Integer;
      out.integer = reply->integer;
      break;
    case REDIS_REPLY_ARRAY:
      out.type = RedisReply::Type::List;
      for (std::size_t i = 0; i < reply->elements; ++i) out.list.push_back(Convert(reply->element[i]));
      break;
    case REDIS_REPLY_ERROR: throw std::runtime_error("redis: " + std::string(reply->str, reply->len));
    default: break;
  }
  return out;
}

// Returns a context the caller owns and must release with redisFree. Each failure path frees it
// before throwing, so nothing is left to clean up after an exception.
redisContext* Open(const RedisAddress& address) {
  timeval timeout{2, 0};
  redisContext* context = redisConnectWithTimeout(address.host.c_str(), address.port, timeout);
  if (!context || context->err) {
    std::string why = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    throw std::runtime_error("cannot reach redis at " + address.host + ":" + std::to_string(address.port) + ": " + why);
  }
  // Lengths travel beside the pointers because a string_view need not end in a zero byte. A
  // missing reply and an error reply both count as refusal.
  auto run = [context](std::vector<std::string_view> args) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (auto arg : args) {
      argv.push_back(arg.data());
      lengths.push_back(arg.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    const bool ok = reply && reply->type != REDIS_REPLY_ERROR;
    if (reply) freeReplyObject(reply);
    return ok;
  };
  if (!address.password.empty() && !run({"AUTH", address.password})) {
    redisFree(context);
    throw std::runtime_error("redis refused the password");
  }
  if (address.db != 0) {
    const std::string db = std::to_string(address.db);
    if (!run({"SELECT", db})) {
      redisFree(context);
      throw std::runtime_error("redis refused database " + db);
    }
  }
  return context;
}
}  // namespace

std::optional<RedisAddress> RedisAddress::Parse(const std::string& url) {
  constexpr std::string_view scheme = "redis://";
  if (url.rfind(scheme, 0) != 0) return std::nullopt;
  std::string rest = url.substr(scheme.size());
  RedisAddress address;
  if (auto slash = rest.find('/'); slash != std::string::npos) {
    const std::string db = rest.substr(slash + 1);
    rest.resize(slash);
    if (!db.empty()) {
      auto [end, error] = std::from_chars(db.data(), db.data() + db.size(), address.db);
      // from_chars stops at the first character that is no digit, so the end check is what refuses
      // "2x".
      if (error != std::errc() || end != db.data() + db.size() || address.db < 0) return std::nullopt;
    }
  }
  const auto colon = rest.rfind(':');
  address.host = rest.substr(0, colon);
  if (colon != std::string::npos) {
    const std::string port = rest.substr(colon + 1);
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (error != std::errc() || end != port.data() + port.size() || address.port <= 0 || address.port > 65535)
      return std::nullopt;
  }
  // An '@' would mean credentials inside the URL; these are refused, since the password is carried
  // in its own field.
  if (address.host.empty() || address.host.find('@') != std::string::npos) return std::nullopt;
  return address;
}

RedisClient::RedisClient(RedisAddress address) : _address(std::move(address)) {
  Connect();
  Command({"PING"});  // a wrong password or a closed port shows here, at start
}

RedisClient::~RedisClient() {
  if (_context) redisFree(_context);
}

void RedisClient::Connect() {
  if (_context) redisFree(_context);
  // Cleared before Open, which may throw: otherwise the destructor or the next Connect would free
  // the old context a second time.
  _context = nullptr;
  _context = Open(_address);
  // Commands wait at most this long for Redis; a lost Redis is an error, not a hang.
  redisSetTimeout(_context, timeval{2, 0});
}

RedisReply RedisClient::Command(std::initializer_list<std::string_view> args) {
  return Run(std::vector<std::string_view>(args));
}

RedisReply RedisClient::Command(const std::vector<std::string>& args) {
  return Run(std::vector<std::string_view>(args.begin(), args.end()));
}

// The lock covers reconnecting as well as the command, so a thread never sees a context that
// another is replacing, and replies can't be mixed up between callers.
RedisReply RedisClient::Run(const std::vector<std::string_view>& args) {
  std::lock_guard lock(_mutex);
  std::vector<const char*> argv;
  std::vector<std::size_t> lengths;
  for (auto arg : args) {
    argv.push_back(arg.data());
    lengths.push_back(arg.size());
  }
  for (int attempt = 0;; ++attempt) {
    // The context is null after an earlier loss, so the first command afterwards reconnects here.
    // If that fails, Connect throws and the pointer stays null for the next call to try again.
    if (!_context) Connect();
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(_context, static_cast<int>(argv.size()), argv.data(), lengths.data()));
    if (!reply) {
      // The connection broke: one fresh connection, one more try.
      const std::string why = _context->errstr;
      redisFree(_context);
      _context = nullptr;
      if (attempt == 0) continue;
      throw std::runtime_error("redis connection lost: " + why);
    }
    // An error reply from Redis is not retried: Convert throws, the reply is freed, and the
    // connection stays open for the next command.
    try {
      RedisReply out = Convert(reply);
      freeReplyObject(reply);
      return out;
    } catch (...) {
      freeReplyObject(reply);
      throw;
    }
  }
}

RedisSubscriber::RedisSubscriber(RedisAddress address, std::vector<std::string> channels, Handler onMessage)
    : _address(std::move(address)), _channels(std::move(channels)), _onMessage(std::move(onMessage)) {
  // Subscribed before the constructor returns: whatever is published afterwards arrives.
  auto subscribe = [this] {
    redisContext* context = Open(_address);
    std::vector<const char*> argv{"SUBSCRIBE"};
    // The length of "SUBSCRIBE", which has to match the word beside it.
    std::vector<std::size_t> lengths{9};
    for (const auto& channel : _channels) {
      argv.push_back(channel.data());
      lengths.push_back(channel.size());
    }
    // This only queues the command in the output buffer; the first redisGetReply below sends it
    // and reads the first confirmation.
    if (redisAppendCommandArgv(context, static_cast<int>(argv.size()), argv.data(), lengths.data()) != REDIS_OK) {
      redisFree(context);
      throw std::runtime_error("cannot subscribe");
    }
    // One confirmation per channel, or one error (a wrong password) for the lot.
    redisSetTimeout(context, timeval{5, 0});
    for (std::size_t i = 0; i < _channels.size(); ++i) {
      void* raw = nullptr;
      const bool read = redisGetReply(context, &raw) == REDIS_OK && raw;
      const bool refused = !read || static_cast<redisReply*>(raw)->type != REDIS_REPLY_ARRAY;
      // The text is copied here because the reply holding it is freed before the exception is
      // built.
      const std::string why = read && static_cast<redisReply*>(raw)->type == REDIS_REPLY_ERROR
                                  ? static_cast<redisReply*>(raw)->str
                                  : "no confirmation";
      if (raw) freeReplyObject(raw);
      if (refused) {
        redisFree(context);
        throw std::runtime_error("redis refused the subscription: " + why);
      }
    }
    // From here it waits for messages as long as it takes.
    redisSetTimeout(context, timeval{0, 0});
    return context;
  };
  // The first subscription runs on the caller's thread, so a failure throws from the constructor
  // and no thread is started.
  _context = subscribe();
  _thread = std::thread([this, subscribe] {
    while (!_stopping) {
      Loop();
      if (_stopping) break;
      std::cerr << "the message bus connection was lost: reconnecting" << std::endl;
      {
        // Stop reads the context under this same lock, so it finds either a live socket or null,
        // never a freed one.
        std::lock_guard lock(_contextMutex);
        redisFree(_context);
        _context = nullptr;
      }
      while (!_stopping) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        try {
          // Connecting happens before the lock is taken, so Stop need not wait for it. A context
          // stored after Stop has looked is not read from, because the outer loop checks _stopping
          // first; Stop frees it after the join.
          redisContext* fresh = subscribe();
          std::lock_guard lock(_contextMutex);
          _context = fresh;
          break;
        } catch (const std::exception&) {
        }
      }
    }
  });
}

RedisSubscriber::~RedisSubscriber() { Stop(); }

// Returns only when the connection fails or is shut down; the thread in the constructor decides
// whether to reconnect or end.
void RedisSubscriber::Loop() {
  for (;;) {
    void* raw = nullptr;
    if (redisGetReply(_context, &raw) != REDIS_OK || !raw) return;
    auto* reply = static_cast<redisReply*>(raw);
    // A published message arrives as three strings: "message", the channel and the payload.
    // Replies of another shape are freed and skipped.
    if (reply->type == REDIS_REPLY_ARRAY && reply->elements == 3 && reply->element[0]->type == REDIS_REPLY_STRING &&
        std::string_view(reply->element[0]->str, reply->element[0]->len) == "message" &&
        reply->element[1]->type == REDIS_REPLY_STRING && reply->element[2]->type == REDIS_REPLY_STRING) {
      std::string channel(reply->element[1]->str, reply->element[1]->len);
      std::string message(reply->element[2]->str, reply->element[2]->len);
      freeReplyObject(reply);
      // An exception from the handler costs that one message; it must not leave the thread
      // function, which would end the process.
      try {
        _onMessage(channel, message);
      } catch (const std::exception& e) {
        std::cerr << "a bus message failed: " << e.what() << std::endl;
      }
      continue;
    }
    freeReplyObject(reply);
  }
}

// Must not be called from the message handler, as it joins the thread the handler runs on. The
// exchange lets the destructor follow an explicit Stop without doing the work twice.
void RedisSubscriber::Stop() {
  if (_stopping.exchange(true)) return;
  // The listening thread waits in a read: shutting the socket down wakes it.
  {
    std::lock_guard lock(_contextMutex);
    if (_context) ::shutdown(_context->fd, SHUT_RDWR);
  }
  if (_thread.joinable()) _thread.join();
  // No lock is needed now: the thread that replaced the context has ended.
  if (_context) redisFree(_context);
  _context = nullptr;
}

}  // namespace Server
