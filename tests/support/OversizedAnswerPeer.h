#pragma once
// A hostile HTTP peer on 127.0.0.1 and a free port: it takes one request and answers it with a
// body far larger than any client should keep, sent as fast as the client reads it, and counts
// the body bytes the client's side took before it hung up. The framing is a Content-Length
// (which may announce more than is sent), chunks, or a body that runs until the connection ends.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

class OversizedAnswerPeer {
 public:
  enum class Framing { Length, Chunked, UntilClose };
  // What the kernel may hold between the peer and the client on loopback (the peer's small send
  // buffer and the client's receive buffer): body bytes the peer got rid of that the client
  // never read. Runs here left under 0.2 MiB past the cap.
  static constexpr std::uint64_t kSocketSlack = 12ull << 20;

  // Sends at most `sentBytes` of body; with Framing::Length the header announces `announcedBytes`.
  OversizedAnswerPeer(Framing framing, std::uint64_t announcedBytes, std::uint64_t sentBytes)
      : _framing(framing), _announced(announcedBytes), _toSend(sentBytes) {
    _listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(_listener, 4);
    socklen_t length = sizeof address;
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
    _port = ntohs(address.sin_port);
    _thread = std::thread([this] { Serve(); });
  }
  ~OversizedAnswerPeer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    close(_listener);
  }

  int Port() const { return _port; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
  // Waits until the peer has stopped sending (the client hung up, or all was sent).
  std::uint64_t BodyBytesTaken() {
    if (_thread.joinable()) _thread.join();
    return _taken;
  }
  bool GotRequest() const { return _gotRequest; }

 private:
  void Serve() {
    int connection = -1;
    while (!_stop && connection < 0) {
      pollfd p{_listener, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) connection = accept(_listener, nullptr, nullptr);
    }
    if (connection < 0) return;
    // A small send buffer keeps what the kernel holds for the client close to what it read.
    int sendBuffer = 64 * 1024;
    setsockopt(connection, SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer);
    if (ReadRequest(connection)) {
      _gotRequest = true;
      SendAnswer(connection);
    }
    close(connection);
  }

  bool ReadRequest(int connection) {
    std::string data;
    char buffer[4096];
    while (!_stop) {
      size_t end = data.find("\r\n\r\n");
      if (end != std::string::npos) {
        std::string head = data.substr(0, end);
        std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
        size_t at = head.find("\r\ncontent-length:");
        size_t length = at == std::string::npos ? 0 : std::stoul(head.substr(at + 17));
        if (data.size() >= end + 4 + length) return true;
      }
      pollfd p{connection, POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return false;
      ssize_t n = recv(connection, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
    }
    return false;
  }

  void SendAnswer(int connection) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (_framing == Framing::Length) head += "Content-Length: " + std::to_string(_announced) + "\r\n";
    if (_framing == Framing::Chunked) head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n\r\n";
    // The header and the body's first bytes go out in one write, as they do from a real server.
    const std::string piece(64 * 1024, 'x');
    std::string first = head + Framed(piece);
    if (!SendAll(connection, first)) return;
    _taken += piece.size();
    while (_taken < _toSend && !_stop) {
      if (!SendAll(connection, Framed(piece))) return;
      _taken += piece.size();
    }
    if (_framing == Framing::Chunked) SendAll(connection, "0\r\n\r\n");
  }

  std::string Framed(const std::string& piece) const {
    if (_framing != Framing::Chunked) return piece;
    char size[32];
    std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
    return size + piece + "\r\n";
  }

  // False once the client has hung up (or stopped reading for seconds).
  bool SendAll(int connection, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      pollfd p{connection, POLLOUT, 0};
      if (poll(&p, 1, 10000) <= 0 || (p.revents & (POLLERR | POLLHUP))) return false;
      ssize_t n = send(connection, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  Framing _framing;
  std::uint64_t _announced;
  std::uint64_t _toSend;
  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stop{false};
  std::atomic<bool> _gotRequest{false};
  std::atomic<std::uint64_t> _taken{0};
  std::thread _thread;
};
