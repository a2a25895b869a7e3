/*
 * Turns a server URL into scheme, host and port, and decides which hosts count as loopback.
 * FromUrl cuts the text in steps: scheme, then authority, then host and port, returning an error
 * at the first part it cannot accept. The host is stored without brackets, and HostHeader puts
 * them back.
 */
#include "platform/gameserver/Endpoint.h"

#include <charconv>

Result<Endpoint> Endpoint::FromUrl(std::string_view url) {
  Endpoint e;
  auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return Error{"the server address has no scheme: use http:// or https://", 0};
  e.scheme = std::string(url.substr(0, schemeEnd));
  // The cast matters: tolower is undefined for a negative char.
  for (auto& c : e.scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (e.scheme != "http" && e.scheme != "https") return Error{"the server address must start with http:// or https://", 0};
  std::string_view rest = url.substr(schemeEnd + 3);
  // Keeps only the authority: "game.example:7350/x?y" becomes "game.example:7350". With no
  // delimiter, npos keeps everything.
  rest = rest.substr(0, rest.find_first_of("/?#"));
  std::string_view host = rest;
  std::string_view port;
  // Brackets shield the colons of an IPv6 literal: "[::1]:7350" gives host "::1" and port "7350".
  if (!rest.empty() && rest.front() == '[') {
    auto close = rest.find(']');
    if (close == std::string_view::npos) return Error{"the server address has an unclosed [", 0};
    host = rest.substr(1, close - 1);
    std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return Error{"the server address is malformed", 0};
      port = after.substr(1);
    }
  } else if (auto colon = rest.rfind(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    port = rest.substr(colon + 1);
  }
  if (host.empty()) return Error{"the server address has no host", 0};
  if (host.find('@') != std::string_view::npos) return Error{"the server address must not carry credentials", 0};
  e.host = std::string(host);
  // Without a port the default member value stays.
  if (!port.empty()) {
    int n = 0;
    // The end check refuses trailing characters, so "80x" fails though 80 parses.
    auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), n);
    if (ec != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535)
      return Error{"the server address has a bad port", 0};
    e.port = n;
  }
  return e;
}

bool Endpoint::IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  // 127.0.0.0/8, written as a dotted address.
  if (host.substr(0, 4) != "127.") return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') ++dots;
    else if (c < '0' || c > '9') return false;
  }
  return dots == 3;
}

std::string Endpoint::HostHeader() const {
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return h + ":" + std::to_string(port);
}
