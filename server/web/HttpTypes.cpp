/*
 * Builds HTTP responses and takes request targets apart. ErrorResponse wraps its JSON in
 * TextResponse, while QueryParameters cuts a query into pairs and runs each half through
 * UrlDecode.
 */
#include "web/HttpTypes.h"
#include "Envelope.h"
#include "Protocol.h"

#include "core/JsonFields.h"

namespace Server {

namespace http = boost::beast::http;

HttpResponse TextResponse(const HttpRequest& request, http::status status, std::string body,
                          std::string_view contentType) {
  HttpResponse response{status, request.version()};
  response.set(http::field::server, "zarvento-server");
  response.set(http::field::content_type, boost::beast::string_view(contentType.data(), contentType.size()));
  response.keep_alive(request.keep_alive());
  response.body() = std::move(body);
  // Has to follow the body, because it sets the Content-Length from it.
  response.prepare_payload();
  return response;
}

HttpResponse ErrorResponse(const HttpRequest& request, http::status status, int code, std::string_view message) {
  nlohmann::json body = {{Protocol::kError, Wire::ErrorAnswer{code, std::string(message)}.Write()}};
  return TextResponse(request, status, JsonFields::Dump(body), "application/json");
}

// "/a?b=1" gives "/a" here and "b=1" from TargetQuery. Both return views into the caller's text,
// which must outlive them.
std::string_view TargetPath(std::string_view target) { return target.substr(0, target.find('?')); }

std::string_view TargetQuery(std::string_view target) {
  const auto mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

// Malformed escapes are kept as they stand: "100%" and "%zz" come out unchanged.
std::string UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      // "%2F" gives 2 * 16 + 15 = 47, the slash.
      out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Splits before decoding, so an encoded "%26" stays inside its value instead of starting a new
// pair. "a=1&b" gives a = "1" and b = "", and of a repeated name the last value wins.
std::map<std::string, std::string> QueryParameters(std::string_view query) {
  std::map<std::string, std::string> parameters;
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    const auto eq = pair.find('=');
    if (!pair.empty())
      parameters[UrlDecode(pair.substr(0, eq))] = eq == std::string_view::npos ? "" : UrlDecode(pair.substr(eq + 1));
    // Needed to end the loop: npos + 1 wraps to 0, so the line below would remove nothing and the
    // last pair would be read forever.
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return parameters;
}

}  // namespace Server
