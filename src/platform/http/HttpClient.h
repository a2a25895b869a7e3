#pragma once
// HTTP over libcurl's multi interface, with no thread of its own: Poll() advances every transfer
// and runs once a frame from the main loop (the shared client hooks itself into the Update
// phase). Only http and https addresses are fetched; TLS 1.2 or better, peers verified.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/http/HttpTransfer.h"

class HttpClient {
 public:
  using Headers = std::map<std::string, std::string>;
  // Bodies past this size fail the transfer rather than filling memory.
  static constexpr std::size_t kMaxBodyBytes = 32 * 1024 * 1024;

  // The client every part of the game shares, polled in the main loop's Update phase.
  static HttpClient& Shared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::shared_ptr<HttpTransfer> Get(const std::string& url, const Headers& headers = {});
  std::shared_ptr<HttpTransfer> Post(const std::string& url, std::string body, const Headers& headers = {});
  std::shared_ptr<HttpTransfer> Put(const std::string& url, std::string body, const Headers& headers = {});
  std::shared_ptr<HttpTransfer> Start(HttpTransfer::Method method, const std::string& url, std::string body,
                                      const Headers& headers, int timeoutSeconds = 0);

  // Advances every transfer without blocking; finished ones become done.
  void Poll();
  int RunningCount() const { return static_cast<int>(_running.size()); }

  static bool IsHttpUrl(const std::string& url);

 private:
  friend class HttpTransfer;
  void Remove(HttpTransfer& transfer);
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, std::int64_t downTotal, std::int64_t downNow, std::int64_t upTotal,
                        std::int64_t upNow);

  void* _multi = nullptr;
  std::vector<HttpTransfer*> _running;
};
