/*
 * Gives each call its own thread, which runs the blocking Perform and queues the result for the
 * main loop. The threads share the Alive block rather than the worker itself, so a queued callback
 * can still check the flag after the worker is destroyed. Finished threads are joined at the next
 * Start, the rest in the destructor.
 */
#include "platform/services/HttpWorker.h"

#include <curl/curl.h>

#include "platform/loop/MainThreadDispatcher.h"

namespace {

struct BodySink {
  std::string& body;
  std::size_t cap;
  bool tooLarge = false;
};

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  size_t n = size * count;
  // The body never exceeds the cap, so the subtraction cannot wrap. With a cap of 10 and 8 bytes
  // held, a chunk of 3 is refused whole.
  if (n > sink->cap - sink->body.size()) {
    sink->tooLarge = true;
    return 0;  // curl then stops the transfer with a write error
  }
  sink->body.append(data, n);
  return n;
}

std::string TooLargeText(std::size_t cap) {
  constexpr std::size_t kMiB = 1024 * 1024;
  if (cap % kMiB == 0) return "the answer is larger than " + std::to_string(cap / kMiB) + " MiB";
  return "the answer is larger than " + std::to_string(cap) + " bytes";
}

void InitCurlOnce() {
  // Perform is static and may run on several threads or before a worker exists, so the global
  // setup is guarded here.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpWorker::HttpWorker() : _alive(std::make_shared<Alive>()) { InitCurlOnce(); }

HttpWorker::~HttpWorker() {
  {
    // The lock is released before the joins: a finishing thread needs the same mutex, and holding
    // it here would deadlock.
    std::lock_guard lock(_alive->mutex);
    _alive->alive = false;
  }
  for (Job& job : _jobs) job.thread.join();
}

void HttpWorker::JoinFinished() {
  std::erase_if(_jobs, [](Job& job) {
    // The flag is set as the thread's last step, so this join hardly waits.
    if (!job.finished->load()) return false;
    job.thread.join();
    return true;
  });
}

void HttpWorker::Start(HttpCall call, std::function<void(const HttpResult&)> done) {
  JoinFinished();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Alive> alive = _alive;
  std::thread thread([call = std::move(call), done = std::move(done), alive, finished]() mutable {
    HttpResult result = Perform(call);
    {
      // Held across the Enqueue, so the worker cannot be marked dead between the check and the
      // queuing.
      std::lock_guard lock(alive->mutex);
      if (alive->alive) {
        // Checked again on the main loop: the worker may be destroyed before the queue runs.
        MainThreadDispatcher::Enqueue([done = std::move(done), result = std::move(result), alive] {
          bool stillAlive;
          {
            std::lock_guard lock(alive->mutex);
            stillAlive = alive->alive;
          }
          // Called with the mutex released, because the callback may destroy the worker, whose
          // destructor locks it.
          if (stillAlive) done(result);
        });
      }
    }
    finished->store(true);
  });
  _jobs.push_back({std::move(thread), finished});
}

HttpResult HttpWorker::Perform(const HttpCall& call, const CurlSetup& setup) {
  InitCurlOnce();
  HttpResult result;
  CURL* curl = curl_easy_init();
  if (!curl) {
    result.error = "curl_easy_init failed";
    return result;
  }
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  for (const std::string& header : call.headers) headers = curl_slist_append(headers, header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, call.url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, call.method.c_str());
  if (call.method != "GET") {
    // curl keeps only the pointer, so the call's body must stay unchanged until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, call.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  const std::size_t cap = call.maxAnswerBytes ? call.maxAnswerBytes : kMaxAnswerBytes;
  BodySink sink{result.body, cap};
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  // Limits the whole transfer, connecting included; the next option limits the connecting alone.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, call.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 10L);
  // Keeps curl from using signals for timeouts, which do not suit a process with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Only web addresses: a setting can never make this read a file or another scheme.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (setup) setup(curl);
  CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  } else {
    if (sink.tooLarge) result.error = TooLargeText(cap);
    else result.error = errorText[0] ? errorText : curl_easy_strerror(code);
    // A part of an answer is not handed on: after a failure the body is empty and the status stays
    // 0.
    result.body.clear();
  }
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return result;
}
