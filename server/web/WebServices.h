#pragma once
// The plain web side of the port: the site files, profile pictures, problem-report storage,
// and the stand-ins of the social network and the phone store.
#include <variant>

#include "web/HttpTypes.h"

namespace Server {

class ServerCore;

class WebServices {
 public:
  explicit WebServices(ServerCore& core);
  HttpResponse Handle(const HttpRequest& request);
  // Decides on a request's header alone, before any of its body is read: an upload needs a valid
  // token and may bring up to max_upload_bytes; every other request only a small body.
  HttpAdmission Admit(const HttpRequest& header);
  // The built-in site files, by name.
  std::string BuiltInSiteFile(const std::string& name) const;

 private:
  HttpResponse Site(const HttpRequest& request, const std::string& name);
  HttpResponse Picture(const HttpRequest& request, const std::string& path);
  HttpResponse Storage(const HttpRequest& request, const std::string& path);
  // The user an upload is from, or the answer that refuses it.
  std::variant<std::string, HttpResponse> Uploader(const HttpRequest& request);
  HttpResponse Social(const HttpRequest& request, const std::string& path);
  HttpResponse Store(const HttpRequest& request, const std::string& path);

  ServerCore& _core;
};

}  // namespace Server
