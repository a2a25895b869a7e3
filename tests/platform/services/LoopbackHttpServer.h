/*
 * One background thread accepts, reads and answers connections in turn, from the constructor until
 * the destructor joins it. A parsed request goes to the handler, is recorded, and only then gets
 * its answer, so a client holding an answer can already find its request in the list. The handler
 * runs on that thread and outside the lock, so state it captures must outlive the server and be
 * shared with care.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, for tests of the services' requests. One
// request per connection; the handler answers each and every request is recorded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpRequestSeen {
  std::string method;
  std::string target;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct HttpAnswer {
  int status = 200;
  std::string body;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;

  explicit LoopbackHttpServer(Handler handler) : _handler(std::move(handler)) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads it back, and BaseUrl depends on
    // that.
    address.sin_port = 0;
    bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_listener, 16);
    socklen_t length = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    // Started last, because Serve uses the listener at once.
    _thread = std::thread([this] { Serve(); });
  }
  // The thread is joined before the listener closes, so it never polls a closed descriptor. An
  // idle server notices the flag within one 20 ms poll.
  ~LoopbackHttpServer() {
    _stop = true;
    _thread.join();
    close(_listener);
  }

  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  std::vector<HttpRequestSeen> Requests() const {
    // Returns a copy made under the lock, so callers may read and even change it while the server
    // goes on.
    std::lock_guard lock(_mutex);
    return _requests;
  }

 private:
  void Serve() {
    while (!_stop) {
      pollfd p{_listener, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int connection = accept(_listener, nullptr, nullptr);
      if (connection < 0) continue;
      HandleConnection(connection);
      close(connection);
    }
  }

  void HandleConnection(int connection) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (true) {
      // The 4 is the blank line's "\r\n\r\n". With headerEnd at 100 and a body of 5 bytes, reading
      // stops at 109.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
      pollfd p{connection, POLLIN, 0};
      // A client silent for two seconds is dropped, neither recorded nor answered.
      if (poll(&p, 1, 2000) <= 0) return;
      ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      data.append(buffer, static_cast<size_t>(n));
      // Searches everything received so far, as the blank line may be split between two reads.
      if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
        auto lower = Lower(data.substr(0, headerEnd));
        size_t at = lower.find("\r\ncontent-length:");
        // 17 is the length of "\r\ncontent-length:". Without that header the length stays 0 and
        // the body is empty.
        if (at != std::string::npos) contentLength = std::stoul(lower.substr(at + 17));
      }
    }
    HttpRequestSeen request;
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    request.method = requestLine.substr(0, requestLine.find(' '));
    // The target lies between the first and last space: in "PUT /a HTTP/1.1" they are at 3 and 6,
    // so 6 - 3 - 1 = 2 characters.
    request.target = requestLine.substr(request.method.size() + 1, requestLine.rfind(' ') - request.method.size() - 1);
    for (size_t start = lineEnd + 2; start < head.size() && lineEnd != std::string::npos;) {
      size_t end = head.find("\r\n", start);
      std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        size_t valueStart = line.find_first_not_of(' ', colon + 1);
        // A repeated header name keeps its last value.
        request.headers[Lower(line.substr(0, colon))] = valueStart == std::string::npos ? "" : line.substr(valueStart);
      }
      if (end == std::string::npos) break;
      start = end + 2;
    }
    request.body = data.substr(headerEnd + 4, contentLength);
    HttpAnswer answer = _handler(request);
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(request);
    }
    std::string response = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Type: application/json\r\n" +
                           "Content-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" +
                           answer.body;
    // MSG_NOSIGNAL turns a client that has already left into an error result; otherwise SIGPIPE
    // could end the test process.
    send(connection, response.data(), response.size(), MSG_NOSIGNAL);
  }

  static std::string Lower(std::string text) {
    // tolower is undefined for negative values, which a plain char may hold.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }

  Handler _handler;
  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::thread _thread;
  mutable std::mutex _mutex;
  std::vector<HttpRequestSeen> _requests;
};
