/*
 * Runs HTTP requests as coroutines tied to records in the transaction table. The get and post
 * operations come down to Run, which stores a factory on the request and starts the routine it
 * makes. Routine registers the record, starts the transfer, polls it once a frame and hands the
 * outcome to DoCallback. The record's status links this path with the timeout check: OnTimeOut
 * either restarts the request under the same id or reports the failure, and a routine whose record
 * is no longer valid delivers nothing.
 */
#include "net/ucss/HTTPProtocol.h"

#include <random>

#include "net/ucss/Common.h"
#include "net/ucss/UCSS.h"
#include "platform/http/HttpClient.h"
#include "platform/http/ImageCache.h"

namespace Ucss {

namespace {
// The distribution includes both ends, hence high - 1; low must be below high. RandomBetween(1,
// 9999999) gives 1 to 9999998.
int RandomBetween(int low, int high) {  // low <= n < high
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(low, high - 1)(random);
}

// Builds a form body with pairs in name order, because the map is sorted. Escaping works byte by
// byte, so a UTF-8 character becomes several escapes. For example, {"a b": "1&2", "c": "é"} gives
// a+b=1%262&c=%C3%A9.
std::string FormEncode(const std::map<std::string, std::string>& form) {
  auto escape = [](const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
      else if (c == ' ') out += '+';
      else {
        out += '%';
        // High four bits first, then the low four: '&' is 0x26 and gives "26".
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  std::string body;
  for (const auto& [name, value] : form) {
    // Even an empty name with an empty value adds "=", so an empty body does mean that no pair has
    // been written yet.
    if (!body.empty()) body += '&';
    body += escape(name) + "=" + escape(value);
  }
  return body;
}

// Bytes that cannot be decoded are not an error here: the callback still gets a Texture with the
// raw bytes and a size of 0 by 0, so receivers should check the size.
Texture MakeTexture(const std::string& bytes, bool readable) {
  Texture texture{bytes, 0, 0, readable};
  if (!ImageCache::Decode(bytes, texture.width, texture.height)) texture.width = texture.height = 0;
  return texture;
}
}  // namespace

// Empties the table without calling any callback. A routine still waiting for its transfer then
// finds its id invalid and only logs a warning.
void HTTPProtocol::Init() {
  _transactions.clear();
  _onErrorCallback = nullptr;
  TimeOut = UCSSconfig::requestDefaultTimeOut;
  TimeOutCheck = UCSSconfig::requestDefaultTimeOutCheck;
}

const char* HTTPProtocol::RoutineName(Kind kind) {
  switch (kind) {
    case Kind::Get: return "GetRoutine";
    case Kind::PostBytes: return "PostBytesRoutine";
    case Kind::PostForm: return "PostFormRoutine";
    case Kind::Asset: return "AssetRoutine";
  }
  return "Routine";
}

// Fills in what the operations share; the caller adds its result callback and body afterwards,
// before Start. A timeOut of 0 is kept as it is and replaced by the protocol's default in Routine.
std::shared_ptr<HTTPRequest> HTTPProtocol::NewRequest(const std::string& url, std::int32_t timeOut,
                                                      EventHandlerServiceError onError,
                                                      EventHandlerServiceTimeOut onTimeOut, bool distinctId) {
  auto request = std::make_shared<HTTPRequest>();
  request->url = url;
  request->timeOut = timeOut;
  request->onError = std::move(onError);
  request->onTimeOut = std::move(onTimeOut);
  std::string data = Common::Md5Sum(url);
  // Pictures are asked for again and again; each request gets its own id.
  if (distinctId) data += std::to_string(RandomBetween(1, 9999999));
  request->transactionId = UCSS::GenerateTransactionId(data);
  return request;
}

std::string HTTPProtocol::Start(std::shared_ptr<HTTPRequest> request, Kind kind) {
  // Copied before the move, which leaves the local pointer empty.
  std::string id = request->transactionId;
  Run(std::move(request), kind);
  return id;
}

std::string HTTPProtocol::GetString(const std::string& url, EventHandlerHTTPString callback,
                                    EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                    std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->stringCallback = std::move(callback);
  return Start(std::move(request), Kind::Get);
}

std::string HTTPProtocol::GetBytes(const std::string& url, EventHandlerHTTPBytes callback,
                                   EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                   std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->bytesCallback = std::move(callback);
  return Start(std::move(request), Kind::Get);
}

std::string HTTPProtocol::GetTexture(const std::string& url, EventHandlerHTTPTexture callback,
                                     EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                     std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut), true);
  request->textureCallback = std::move(callback);
  return Start(std::move(request), Kind::Get);
}

std::string HTTPProtocol::GetTextureNonReadable(const std::string& url, EventHandlerHTTPTexture callback,
                                                EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                                std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->textureNonReadableCallback = std::move(callback);
  return Start(std::move(request), Kind::Get);
}

std::string HTTPProtocol::GetAudioClip(const std::string& url, EventHandlerAudioClip callback,
                                       EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                       std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->audioClipCallback = std::move(callback);
  return Start(std::move(request), Kind::Get);
}

std::string HTTPProtocol::PostBytes(const std::string& url, std::string body, std::map<std::string, std::string> headers,
                                    EventHandlerHTTPBytes callback, EventHandlerServiceError onError,
                                    EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->bytes = std::move(body);
  request->headers = std::move(headers);
  request->bytesCallback = std::move(callback);
  return Start(std::move(request), Kind::PostBytes);
}

std::string HTTPProtocol::PostBytes(const std::string& url, std::string body, std::map<std::string, std::string> headers,
                                    EventHandlerHTTPString callback, EventHandlerServiceError onError,
                                    EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->bytes = std::move(body);
  request->headers = std::move(headers);
  request->stringCallback = std::move(callback);
  return Start(std::move(request), Kind::PostBytes);
}

std::string HTTPProtocol::PostForm(const std::string& url, std::map<std::string, std::string> form,
                                   EventHandlerHTTPBytes callback, EventHandlerServiceError onError,
                                   EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut,
                                   std::map<std::string, std::string> headers) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->formData = std::move(form);
  request->headers = std::move(headers);
  request->bytesCallback = std::move(callback);
  return Start(std::move(request), Kind::PostForm);
}

std::string HTTPProtocol::PostForm(const std::string& url, std::map<std::string, std::string> form,
                                   EventHandlerHTTPString callback, EventHandlerServiceError onError,
                                   EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut,
                                   std::map<std::string, std::string> headers) {
  auto request = NewRequest(url, timeOut, std::move(onError), std::move(onTimeOut));
  request->formData = std::move(form);
  request->headers = std::move(headers);
  request->stringCallback = std::move(callback);
  return Start(std::move(request), Kind::PostForm);
}

// Since the factory remembers the kind, RestartTransaction can make the same routine again without
// knowing which operation began it. It also captures this protocol, which must therefore outlive
// the request's use of the factory.
void HTTPProtocol::Run(std::shared_ptr<HTTPRequest> request, Kind kind) {
  // The factory gets the request as an argument, so the request does not own itself.
  request->routineFactory = [this, kind](std::shared_ptr<HTTPRequest> r) { return Routine(std::move(r), kind); };
  auto routine = request->routineFactory(request);
  // The handle is kept so that a restart can stop this routine.
  request->routine = StartTask(std::move(routine));
}

Task HTTPProtocol::Routine(std::shared_ptr<HTTPRequest> request, Kind kind) {
  // Only a prepared request can arrive without an id. The new id is written back to the request,
  // because DoCallback, OnTimeOut and restarts read it there.
  if (request->transactionId.empty()) request->transactionId = UCSS::GenerateTransactionId(Common::Md5Sum(request->url));
  // Must come before AddTransaction, which copies the timeout into the record. A value of -1
  // passes through and means no timeout.
  if (request->timeOut == 0) request->timeOut = TimeOut;
  const std::string id = request->transactionId;
  // A restarted request finds its record valid as needResend and skips the adding, so the count of
  // tries survives. An id whose record has ended but is still in the table is refused as a
  // duplicate, and the routine stops there.
  if (kind == Kind::Asset || !IsTransactionValid(id)) {
    if (auto added = AddTransaction(id, request->url, request, request->timeOut); !added) {
      UCSS::LogError(added.error().message);
      co_return;
    }
  }
  // From here on the timeout check watches the record.
  if (auto set = SetTransactionStatus(id, transactionStatus::sending); !set) {
    UCSS::LogError(set.error().message);
    co_return;
  }

  auto& http = HttpClient::Shared();
  std::shared_ptr<HttpTransfer> www;
  switch (kind) {
    case Kind::Get:
    case Kind::Asset:
      www = http.Get(request->url);
      break;
    case Kind::PostBytes:
      www = http.Post(request->url, request->bytes, request->headers);
      break;
    case Kind::PostForm: {
      // Works on a copy, so the default header does not end up in the request. A Content-Type
      // given by the caller wins, though the body is form-encoded either way.
      auto headers = request->headers;
      if (!headers.count("Content-Type")) headers["Content-Type"] = "application/x-www-form-urlencoded";
      www = http.Post(request->url, FormEncode(request->formData), headers);
      break;
    }
  }
  // A download priority has no meaning for curl's transfers; Normal and the others behave alike.
  SetTransactionWWW(id, www);
  // Progress is reported only when it changes, so a starting value of 0 is not announced.
  float lastDownload = 0, lastUpload = 0;

  for (;;) {
    // Waiting before the first check means that no result is delivered before this wait ends, even
    // if the transfer finishes at once.
    co_await Task::NextFrame();
    // Checked before progress, so the last progress value may go unreported; completion is told by
    // the result callback.
    if (www->IsDone()) break;
    if (request->downloadProgress && www->DownloadProgress() != lastDownload) {
      lastDownload = www->DownloadProgress();
      request->downloadProgress(lastDownload);
    }
    if (request->uploadProgress && www->UploadProgress() != lastUpload) {
      lastUpload = www->UploadProgress();
      request->uploadProgress(lastUpload);
    }
  }
  // False after a timeout or a removal. Skipping the callbacks here keeps a caller that was
  // already told of a timeout from also getting a result.
  if (IsTransactionValid(id)) {
    DoCallback(request, *www);
  } else {
    UCSS::LogWarning(std::string("[HTTPProtocol] [") + RoutineName(kind) + "] transaction [" + id +
                     "] finished, but is no longer valid.");
  }
}

// Ends the record and reports the outcome. At most one result callback runs, the first one set in
// the order tested below: with both stringCallback and bytesCallback set, only the string one is
// called.
void HTTPProtocol::DoCallback(const std::shared_ptr<HTTPRequest>& request, HttpTransfer& www) {
  const std::string id = request->transactionId;
  if (!www.HasError()) {
    // Leaving the sending status first keeps the timeout check away from a request that is already
    // done.
    SetTransactionStatus(id, transactionStatus::completed);
    if (!request->audioClipCallback) {
      if (request->wwwCallback) request->wwwCallback(www, id);
      else if (request->textureCallback) request->textureCallback(MakeTexture(www.Text(), true), id);
      else if (request->textureNonReadableCallback) request->textureNonReadableCallback(MakeTexture(www.Text(), false), id);
      else if (request->stringCallback) request->stringCallback(www.Text(), id);
      else if (request->bytesCallback) request->bytesCallback(www.Bytes(), id);
    }
    // Removed after the callback, so the callback can still look up its record by id. If the
    // callback removed it itself, this does nothing.
    RemoveTransaction(id);
  } else {
    SetTransactionStatus(id, transactionStatus::error);
    if (request->onError) request->onError(www.ErrorText(), id);
    RemoveTransaction(id);
  }
}

// Called by CheckTimeOuts once the record is marked timeOut. After a final timeout the record is
// left in the table for the sweep.
Status HTTPProtocol::OnTimeOut(const Transaction& transaction) {
  auto request = std::dynamic_pointer_cast<HTTPRequest>(transaction.request);
  if (!request || request->transactionId.empty())
    return Error{"Transaction [" + transaction.id + "] time out, but [request] is null", 0};
  // request->tries counts all attempts, transaction.tries only restarts. With request->tries at 3,
  // restarts happen at 0 and 1, and the third timeout is reported. Values of 0 or 1 mean no
  // restart.
  if (request->tries > 1 && transaction.tries < request->tries - 1) return RestartTransaction(transaction.id);
  if (request->onTimeOut) request->onTimeOut(transaction.id);
  else if (request->onError) request->onError("timeout", transaction.id);
  else if (_onErrorCallback) _onErrorCallback("timeout", transaction.id);
  else return Error{"Transaction [" + transaction.id + "] time out, but no callbacks for it", 0};
  return Unit{};
}

// Starts a new attempt under the same id. The record is reused, so callers keep a working id and
// the number of restarts adds up.
Status HTTPProtocol::RestartTransaction(const std::string& id) {
  auto record = GetTransaction(id);
  if (!record) return record.error();
  UpdateTransactionTry(id);
  // needResend counts as valid, which makes the new routine take over this record instead of
  // adding one.
  SetTransactionStatus(id, transactionStatus::needResend);
  // Without a new start time the next attempt would be measured from the old one and expire at
  // once.
  SetTransactionStartTime(id, Common::GetSeconds());
  auto request = std::dynamic_pointer_cast<HTTPRequest>(record.value().request);
  if (!request) return Error{"Transaction [" + id + "] time out, but [request] is null", 0};
  // The old routine is stopped before its transfer is disposed, so it does not go on polling it or
  // deliver a late result.
  StopTask(request->routine);
  if (record.value().www) record.value().www->Dispose();
  SetTransactionWWW(id, nullptr);
  if (request->routineFactory) request->routine = StartTask(request->routineFactory(request));
  return Unit{};
}

}  // namespace Ucss
