#pragma once
// HTTP requests as transactions. Each operation builds an HTTPRequest, gives it an id made from
// the address, starts its routine and returns the id. The routine starts the download, reports
// progress each frame, and when the download is done calls the request's result or error
// callback, unless the transaction has meanwhile timed out (then it only logs).
#include <map>
#include <memory>
#include <string>

#include "net/ucss/BaseProtocol.h"
#include "net/ucss/HTTPRequest.h"

namespace Ucss {

class HTTPProtocol : public BaseProtocol {
 public:
  void Init();

  std::string GetString(const std::string& url, EventHandlerHTTPString callback, EventHandlerServiceError onError,
                        EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string GetBytes(const std::string& url, EventHandlerHTTPBytes callback, EventHandlerServiceError onError,
                       EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string GetTexture(const std::string& url, EventHandlerHTTPTexture callback, EventHandlerServiceError onError,
                         EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string GetTextureNonReadable(const std::string& url, EventHandlerHTTPTexture callback,
                                    EventHandlerServiceError onError, EventHandlerServiceTimeOut onTimeOut,
                                    std::int32_t timeOut = 0);
  std::string GetAudioClip(const std::string& url, EventHandlerAudioClip callback, EventHandlerServiceError onError,
                           EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string PostBytes(const std::string& url, std::string body, std::map<std::string, std::string> headers,
                        EventHandlerHTTPBytes callback, EventHandlerServiceError onError,
                        EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string PostBytes(const std::string& url, std::string body, std::map<std::string, std::string> headers,
                        EventHandlerHTTPString callback, EventHandlerServiceError onError,
                        EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0);
  std::string PostForm(const std::string& url, std::map<std::string, std::string> form,
                       EventHandlerHTTPBytes callback, EventHandlerServiceError onError,
                       EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0,
                       std::map<std::string, std::string> headers = {});
  std::string PostForm(const std::string& url, std::map<std::string, std::string> form,
                       EventHandlerHTTPString callback, EventHandlerServiceError onError,
                       EventHandlerServiceTimeOut onTimeOut, std::int32_t timeOut = 0,
                       std::map<std::string, std::string> headers = {});

  // Prepared requests: only create the routine and start it.
  void GetString(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::Get); }
  void GetBytes(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::Get); }
  void GetTexture(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::Get); }
  void GetAudioClip(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::Get); }
  void PostBytes(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::PostBytes); }
  void PostForm(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::PostForm); }
  // A download carrying assetVersion and assetCRC; its routine adds the transaction unconditionally.
  void GetAsset(std::shared_ptr<HTTPRequest> request) { Run(std::move(request), Kind::Asset); }

  Status RestartTransaction(const std::string& id);

 protected:
  Status OnTimeOut(const Transaction& transaction) override;

 private:
  enum class Kind { Get, PostBytes, PostForm, Asset };
  static const char* RoutineName(Kind kind);
  std::shared_ptr<HTTPRequest> NewRequest(const std::string& url, std::int32_t timeOut, EventHandlerServiceError onError,
                                          EventHandlerServiceTimeOut onTimeOut, bool distinctId = false);
  std::string Start(std::shared_ptr<HTTPRequest> request, Kind kind);
  void Run(std::shared_ptr<HTTPRequest> request, Kind kind);
  Task Routine(std::shared_ptr<HTTPRequest> request, Kind kind);
  void DoCallback(const std::shared_ptr<HTTPRequest>& request, HttpTransfer& www);
};

}  // namespace Ucss
