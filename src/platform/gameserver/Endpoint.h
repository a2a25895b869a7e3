#pragma once
// Where the game server is, and whether the connection uses TLS. Any host that is not loopback
// always gets TLS with certificate and host name checks; plain TCP is kept for loopback.
#include <string>
#include <string_view>

#include "platform/loop/Result.h"

struct Endpoint {
  std::string scheme = "http";  // "http" or "https"
  std::string host = "127.0.0.1";
  int port = 7350;
  // Extra trusted certificate authority (PEM file), beside the system store; empty for none.
  std::string caFile;

  // "http://127.0.0.1:7350", "https://game.example:7350"; the port defaults to 7350.
  static Result<Endpoint> FromUrl(std::string_view url);
  static bool IsLoopbackHost(std::string_view host);

  bool UsesTls() const { return scheme == "https" || !IsLoopbackHost(host); }
  // The host as it goes into a Host header: an IPv6 literal in brackets.
  std::string HostHeader() const;
};
