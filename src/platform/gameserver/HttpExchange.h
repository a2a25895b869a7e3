#pragma once
// One HTTP request and its response over Beast on the network thread (TLS when the endpoint
// wants it). Used for device authentication; the body is capped like a socket frame.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/gameserver/Endpoint.h"
#include "platform/loop/Result.h"

struct HttpResponse {
  int status = 0;
  std::string body;
};

class HttpExchange {
 public:
  // An answer whose body would pass this fails the exchange; no more of it is read or kept.
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

  struct Request {
    std::string method = "GET";
    std::string target = "/";
    std::string authorization;  // the Authorization header, when not empty
    std::string contentType;
    std::string body;
    int timeoutSeconds = 30;
  };
  // `done` runs on the network thread, once.
  static void Run(const Endpoint& endpoint, Request request, std::function<void(Result<HttpResponse>)> done);
};
