#pragma once
// One HTTP transfer, advanced by HttpClient::Poll on the main loop: done flag, status, error
// text, body, and download/upload progress. Dispose stops it.
#include <cstdint>
#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

class HttpTransfer : public std::enable_shared_from_this<HttpTransfer> {
 public:
  enum class Method { Get, Post, Put };

  bool IsDone() const { return _done; }
  // Empty when the transfer succeeded; the transport's text, or "HTTP <status>" for a status of
  // 400 and above.
  const std::string& ErrorText() const { return _error; }
  bool HasError() const { return !_error.empty(); }
  long StatusCode() const { return _status; }
  const std::string& Text() const { return _body; }
  std::vector<std::uint8_t> Bytes() const { return {_body.begin(), _body.end()}; }
  const std::string& Url() const { return _url; }
  float DownloadProgress() const { return _downloadProgress; }
  float UploadProgress() const { return _uploadProgress; }
  // Stops the transfer; it reads as done with the error "disposed".
  void Dispose();
  // Runs once on the main loop when the transfer ends by itself (not when disposed).
  void SetOnDone(std::function<void(HttpTransfer&)> onDone) { _onDone = std::move(onDone); }
  // A body past this many bytes fails the transfer (HttpClient::kMaxBodyBytes unless set lower).
  void SetMaxBodyBytes(std::size_t bytes) { _maxBodyBytes = bytes; }

  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

 private:
  friend class HttpClient;
  HttpTransfer() = default;
  void Finish(std::string error);

  void* _easy = nullptr;  // the curl handle while running
  class HttpClient* _client = nullptr;
  std::string _url;
  std::string _requestBody;
  void* _headerList = nullptr;
  std::function<void(HttpTransfer&)> _onDone;
  std::string _body;
  std::size_t _maxBodyBytes = static_cast<std::size_t>(32) * 1024 * 1024;
  std::string _error;
  long _status = 0;
  bool _done = false;
  float _downloadProgress = 0;
  float _uploadProgress = 0;
};
