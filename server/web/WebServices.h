#pragma once
// The plain web side of the port: the site files, profile pictures, problem-report storage,
// and the stand-ins of the social network and the phone store.
#include "web/HttpTypes.h"

namespace Server {

class ServerCore;

class WebServices {
 public:
  explicit WebServices(ServerCore& core);
  HttpResponse Handle(const HttpRequest& request);
  // The built-in site files, by name.
  std::string BuiltInSiteFile(const std::string& name) const;

 private:
  HttpResponse Site(const HttpRequest& request, const std::string& name);
  HttpResponse Picture(const HttpRequest& request, const std::string& path);
  HttpResponse Storage(const HttpRequest& request, const std::string& path);
  HttpResponse Social(const HttpRequest& request, const std::string& path);
  HttpResponse Store(const HttpRequest& request, const std::string& path);

  ServerCore& _core;
};

}  // namespace Server
