#pragma once
// The HTTP request and response types of the web side, and the shared error body.
#include <boost/beast/http.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Server {

using HttpRequest = boost::beast::http::request<boost::beast::http::string_body>;
using HttpResponse = boost::beast::http::response<boost::beast::http::string_body>;

// What a request may bring, decided on its header before any of its body is read: the largest
// body to read, or an answer that refuses it unread.
struct HttpAdmission {
  static constexpr std::uint64_t kSmallBodyLimit = 64 * 1024;  // every request but an upload
  std::uint64_t bodyLimit = kSmallBodyLimit;
  std::optional<HttpResponse> refusal;
};

// {"error": {"code", "message"}} with the given status.
HttpResponse ErrorResponse(const HttpRequest& request, boost::beast::http::status status, int code,
                           std::string_view message);
HttpResponse TextResponse(const HttpRequest& request, boost::beast::http::status status, std::string body,
                          std::string_view contentType);
// Beast's string views as standard ones.
inline std::string_view ToStd(boost::beast::string_view view) { return {view.data(), view.size()}; }
inline std::string_view TargetOf(const HttpRequest& request) { return ToStd(request.target()); }
inline std::string_view HeaderOf(const HttpRequest& request, boost::beast::http::field field) {
  return ToStd(request[field]);
}
// The path of a target without its query, and the decoded query parameters.
std::string_view TargetPath(std::string_view target);
std::string_view TargetQuery(std::string_view target);
std::map<std::string, std::string> QueryParameters(std::string_view query);
std::string UrlDecode(std::string_view text);

}  // namespace Server
