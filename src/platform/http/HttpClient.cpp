/*
 * Starts curl transfers and drives them from Poll without blocking. Start sets up an easy handle
 * and adds it to the multi handle; Poll lets curl move the data, which calls OnBody and
 * OnProgress, then finishes completed transfers and runs their callbacks. _running holds plain
 * pointers, so the caller must keep the returned shared_ptr: dropping the last one disposes the
 * transfer.
 */
#include "platform/http/HttpClient.h"

#include <algorithm>

#include <curl/curl.h>

#include "platform/loop/MainLoop.h"

namespace {

}  // namespace

// Returning less than n makes curl end the transfer with CURLE_WRITE_ERROR. With a limit of
// 4194304, a body of 4190000 bytes plus a 16384-byte piece gives 4206384 and is refused; reaching
// the limit exactly is accepted. Taking the smaller limit means a transfer can lower the cap but
// not raise it.
size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  size_t n = size * count;
  const std::size_t limit = std::min(transfer->_maxBodyBytes, kMaxBodyBytes);
  if (transfer->_body.size() + n > limit) return 0;  // curl then fails the transfer
  transfer->_body.append(data, n);
  return n;
}

// curl passes a total of 0 while the size is unknown, so the tests avoid dividing by zero and
// leave the progress as it was. Returning 0 tells curl to go on.
int HttpClient::OnProgress(void* user, std::int64_t downTotal, std::int64_t downNow, std::int64_t upTotal,
                           std::int64_t upNow) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  if (downTotal > 0) transfer->_downloadProgress = static_cast<float>(downNow) / static_cast<float>(downTotal);
  if (upTotal > 0) transfer->_uploadProgress = static_cast<float>(upNow) / static_cast<float>(upTotal);
  return 0;
}

HttpClient& HttpClient::Shared() {
  static HttpClient* client = [] {
    auto* c = new HttpClient();  // lives for the whole process: transfers may outlive any scope
    MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Update, [c](float) { c->Poll(); });
    return c;
  }();
  return *client;
}

HttpClient::HttpClient() {
  // A function-local static, so curl's global setup runs once however many clients are made.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)initialised;
  _multi = curl_multi_init();
}

HttpClient::~HttpClient() {
  // Finish calls Remove, which erases from _running, so the loop needs a copy. Handles must leave
  // the multi handle before it is cleaned up.
  auto running = _running;
  for (auto* t : running) t->Finish("disposed");
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

bool HttpClient::IsHttpUrl(const std::string& url) {
  auto lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}

std::shared_ptr<HttpTransfer> HttpClient::Get(const std::string& url, const Headers& headers) {
  return Start(HttpTransfer::Method::Get, url, {}, headers);
}

std::shared_ptr<HttpTransfer> HttpClient::Post(const std::string& url, std::string body, const Headers& headers) {
  return Start(HttpTransfer::Method::Post, url, std::move(body), headers);
}

std::shared_ptr<HttpTransfer> HttpClient::Put(const std::string& url, std::string body, const Headers& headers) {
  return Start(HttpTransfer::Method::Put, url, std::move(body), headers);
}

// Always returns a transfer. One refused here is already done with its error and never joins
// _running, so Poll runs no callback for it. A timeout of 0 sets no time limit.
std::shared_ptr<HttpTransfer> HttpClient::Start(HttpTransfer::Method method, const std::string& url, std::string body,
                                                const Headers& headers, int timeoutSeconds) {
  std::shared_ptr<HttpTransfer> transfer(new HttpTransfer());
  transfer->_url = url;
  if (!IsHttpUrl(url)) {
    transfer->Finish("only http and https addresses are fetched");
    return transfer;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    transfer->Finish("cannot start a transfer");
    return transfer;
  }
  transfer->_easy = easy;
  // curl does not copy the data given as POSTFIELDS, so the body has to live in the transfer until
  // the handle is freed.
  transfer->_requestBody = std::move(body);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSLVERSION, CURL_SSLVERSION_TLSv1_2);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Lets Poll find the transfer again from the easy handle in curl's message.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &HttpClient::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
  if (timeoutSeconds > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  switch (method) {
    case HttpTransfer::Method::Get:
      break;
    case HttpTransfer::Method::Post:
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->_requestBody.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->_requestBody.size()));
      break;
    case HttpTransfer::Method::Put:
      // POSTFIELDS would make this a POST; the custom request name changes the method while the
      // body is still sent from memory.
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->_requestBody.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->_requestBody.size()));
      break;
  }
  curl_slist* list = nullptr;
  for (const auto& [name, value] : headers) {
    // A header name or value with a line break would smuggle further headers in.
    if ((name + value).find_first_of("\r\n") != std::string::npos) continue;
    list = curl_slist_append(list, (name + ": " + value).c_str());
  }
  transfer->_headerList = list;
  if (list) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
  curl_multi_add_handle(static_cast<CURLM*>(_multi), easy);
  // Set once the handle has joined the multi handle, so Finish calls Remove just for transfers
  // that were added.
  transfer->_client = this;
  _running.push_back(transfer.get());
  return transfer;
}

void HttpClient::Remove(HttpTransfer& transfer) {
  if (transfer._easy) curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(transfer._easy));
  std::erase(_running, &transfer);
}

void HttpClient::Poll() {
  if (_running.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(static_cast<CURLM*>(_multi), &stillRunning);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(static_cast<CURLM*>(_multi), &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    HttpTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (!transfer) continue;
    // Read before Finish, because removing the handle from the multi handle invalidates the
    // message.
    CURLcode result = message->data.result;
    long status = 0;
    curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    transfer->_status = status;
    std::string error;
    // curl counts a 404 as a successful transfer, so the status is checked separately and becomes
    // "HTTP 404"; the body stays readable.
    if (result != CURLE_OK) error = result == CURLE_WRITE_ERROR ? "the answer is too large" : curl_easy_strerror(result);
    else if (status >= 400) error = "HTTP " + std::to_string(status);
    // Without a known length the progress would still be 0 here, so success sets both to 1.
    if (error.empty()) transfer->_downloadProgress = transfer->_uploadProgress = 1;
    auto keep = transfer->shared_from_this();  // the callback may drop the caller's last reference
    transfer->Finish(std::move(error));
    // Runs after Finish, so the callback sees the transfer as done and its curl handle freed.
    if (auto onDone = std::move(keep->_onDone)) onDone(*keep);
  }
}
