#pragma once
// Runs blocking HTTP requests (libcurl) on worker threads and hands each result to the main loop.
// Destroying the worker waits for running requests and drops their results.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpCall {
  std::string method = "GET";
  std::string url;
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  long timeoutSeconds = 30;
  // An answer whose body would pass this fails the call; no more of it is read or kept. 0:
  // HttpWorker::kMaxAnswerBytes.
  std::size_t maxAnswerBytes = 0;
};

struct HttpResult {
  long status = 0;  // 0 when no answer arrived
  std::string body;
  std::string error;  // transport error text; empty when an answer arrived
  bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

class HttpWorker {
 public:
  // The cap of an HttpCall's answer unless it sets another ("the answer is larger than 4 MiB").
  static constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;
  // Runs on the call's curl handle (a CURL*) once its options are set, just before the request.
  using CurlSetup = std::function<void(void* curl)>;

  HttpWorker();
  ~HttpWorker();
  HttpWorker(const HttpWorker&) = delete;
  HttpWorker& operator=(const HttpWorker&) = delete;

  // `done` runs on the main loop (through MainThreadDispatcher), unless the worker is gone.
  void Start(HttpCall call, std::function<void(const HttpResult&)> done);
  // The request itself, blocking.
  static HttpResult Perform(const HttpCall& call, const CurlSetup& setup = nullptr);

 private:
  struct Alive {
    std::mutex mutex;
    bool alive = true;
  };
  struct Job {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  void JoinFinished();

  std::shared_ptr<Alive> _alive;
  std::vector<Job> _jobs;
};
