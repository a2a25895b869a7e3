// What a server, or a man in the middle on plain HTTP, may answer the client's HTTP requests,
// from any bytes: the status line, the headers, bodies by length, by chunks or up to the end.
// Each input is one answer, read by
//   - the device-authentication exchange's own reader (HttpAnswerReader, the code HttpExchange
//     runs) from an in-memory stream, once with the real 4 MiB cap and the whole answer in one
//     read, once with a small cap and the answer in small reads; then the session reader
//     (Client::ReadAuthAnswer) on each outcome;
//   - the curl worker (HttpWorker::Perform), its socket a loopback connection whose other end
//     holds the answer.
// An optional first line "@cap=N read=M" sets the small cap and the read size; without it they
// follow the input's length. What must hold, else abort: no body past its cap is handed on; an
// answer whose body passes the cap fails as too large; the reader agrees with a one-shot parse
// of the same bytes; a failed exchange, a status other than 200 or a body without a session
// token never signs in.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/beast/_experimental/test/stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <curl/curl.h>

#include "platform/gameserver/Client.h"
#include "platform/gameserver/HttpAnswerReader.h"
#include "platform/gameserver/HttpExchange.h"
#include "platform/services/HttpWorker.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

// Which reading of the input is being checked, for the report of a violation.
std::string gReading;

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "client_http: %s (%s)\n", what, gReading.c_str());
  std::abort();
}

struct Options {
  std::size_t cap;
  std::size_t readSize;
};

std::size_t Number(std::string_view line, std::string_view key, std::size_t fallback) {
  std::size_t at = line.find(key);
  if (at == std::string_view::npos) return fallback;
  std::size_t value = 0;
  bool any = false;
  for (std::size_t i = at + key.size(); i < line.size() && line[i] >= '0' && line[i] <= '9' && value < (1u << 24); ++i) {
    value = value * 10 + static_cast<std::size_t>(line[i] - '0');
    any = true;
  }
  return any ? value : fallback;
}

// Splits the optional "@..." first line off the answer.
Options ReadOptions(std::string_view& answer) {
  Options options{answer.size() / 2, 1 + answer.size() % 13};
  if (answer.empty() || answer[0] != '@') return options;
  std::size_t end = answer.find('\n');
  std::string_view line = answer.substr(0, end);
  answer = end == std::string_view::npos ? std::string_view() : answer.substr(end + 1);
  options.cap = Number(line, "cap=", options.cap);
  options.readSize = std::max<std::size_t>(1, Number(line, "read=", options.readSize));
  // At most 512 reads of an input: one a byte would only slow the run, not reach more code.
  options.readSize = std::max(options.readSize, answer.size() / 512);
  return options;
}

// Beast's parser holds a header to 8 KiB counted from where a read left it, so how far past
// that a header gets depends on how the reads fell: near the limit the reader may refuse
// whatever follows; it must never take a header past the limit and one whole first read.
constexpr std::size_t kHeaderLimit = 8 * 1024;
constexpr std::size_t kNearHeaderLimit = kHeaderLimit - 64;
constexpr std::size_t kFirstReadMost = 64 * 1024;

// The same bytes through Beast's parser in one go, header and body unlimited: what the answer
// says.
struct Parsed {
  int status;
  std::string body;
  std::size_t headerBytes;
};
// A body kept as it comes: unlike http::string_body it does not reserve the announced length.
struct AppendedBody {
  using value_type = std::string;
  static std::uint64_t size(const value_type& body) { return body.size(); }
  class reader {
   public:
    template <bool isRequest, class Fields>
    reader(http::header<isRequest, Fields>&, value_type& body) : _body(body) {}
    void init(const boost::optional<std::uint64_t>&, boost::system::error_code& ec) { ec = {}; }
    template <class ConstBufferSequence>
    std::size_t put(const ConstBufferSequence& buffers, boost::system::error_code& ec) {
      for (auto it = asio::buffer_sequence_begin(buffers); it != asio::buffer_sequence_end(buffers); ++it) {
        asio::const_buffer piece = *it;
        _body.append(static_cast<const char*>(piece.data()), piece.size());
      }
      ec = {};
      return asio::buffer_size(buffers);
    }
    void finish(boost::system::error_code& ec) { ec = {}; }

   private:
    value_type& _body;
  };
};

std::optional<Parsed> ParseAtOnce(std::string_view answer) {
  http::response_parser<AppendedBody> parser;
  parser.header_limit(UINT32_MAX);
  parser.body_limit(boost::none);
  parser.eager(true);
  boost::system::error_code ec;
  asio::const_buffer rest(answer.data(), answer.size());
  while (!parser.is_done()) {
    std::size_t used = parser.put(rest, ec);
    rest += used;
    if (ec && ec != http::error::need_more) return std::nullopt;
    ec = {};
    if (parser.is_done()) break;
    if (rest.size() == 0 || used == 0) {  // all there is has been given: the end of the stream
      if (!parser.got_some()) return std::nullopt;
      parser.put_eof(ec);
      break;
    }
  }
  if (ec || !parser.is_done()) return std::nullopt;
  std::size_t headerEnd = answer.find("\r\n\r\n");
  Check(headerEnd != std::string_view::npos, "a one-shot parse took an answer with no header end");
  return Parsed{static_cast<int>(parser.get().result_int()), std::move(parser.get().body()), headerEnd + 4};
}

Result<HttpResponse> ReadThroughExchange(std::string_view answer, std::size_t cap, std::size_t readSize) {
  static asio::io_context context;
  context.restart();
  boost::beast::test::stream stream(context);
  stream.append(boost::beast::string_view(answer.data(), answer.size()));
  stream.close_remote();
  if (readSize) stream.read_size(readSize);
  HttpAnswerReader reader(cap);
  std::optional<Result<HttpResponse>> outcome;
  reader.AsyncRead(stream, [&outcome](Result<HttpResponse> result) { outcome = std::move(result); });
  context.run();
  Check(outcome.has_value(), "the exchange's reader never finished on a closed stream");
  return std::move(*outcome);
}

void CheckExchange(std::string_view answer, std::size_t cap, std::size_t readSize, const std::optional<Parsed>& parsed) {
  gReading = "exchange, cap " + std::to_string(cap) + ", reads of " + (readSize ? std::to_string(readSize) : "any") +
             " bytes";
  Result<HttpResponse> got = ReadThroughExchange(answer, cap, readSize);
  if (got) {
    Check(got.value().body.size() <= cap, "the exchange handed on a body past its cap");
    Check(parsed.has_value(), "the exchange took an answer a one-shot parse refuses");
    Check(parsed->headerBytes <= kHeaderLimit + kFirstReadMost, "the exchange took a header past its limit");
    Check(got.value().status == parsed->status, "the exchange read another status than the answer's");
    Check(got.value().body == parsed->body, "the exchange read another body than the answer's");
  } else if (parsed && parsed->headerBytes < kNearHeaderLimit) {
    if (parsed->body.size() > cap) {
      Check(got.error().message == HttpAnswerReader(cap).TooLargeText(), "an answer past the cap failed otherwise");
    } else {
      Check(false, "the exchange refused a whole answer within its cap");
    }
  }

  Result<Session> session = Client::ReadAuthAnswer(got);
  if (!got) {
    Check(!session, "a failed exchange signed in");
    Check(session.error().message == got.error().message, "a failed exchange lost its error");
    return;
  }
  if (got.value().status != 200) Check(!session, "an answer other than 200 signed in");
  if (session) Check(!session.value().Token().empty(), "a session without a token");
}

// Closed with a reset, which leaves no TIME_WAIT behind.
void Drop(int fd) {
  linger now{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
  close(fd);
}

// Retried when the fuzzer's timer signal breaks a call off.
template <class Call>
auto Retried(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// A loopback listener made once, not blocking. Curl connects to it as to any server; once it
// has connected, before it sends the request, the answer is written into the accepted end and
// that end shut for writing, so curl reads the answer and then the end of the stream.
int Listener() {
  static int listener = [] {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
      std::perror("client_http: loopback listener");
      std::abort();
    }
    fcntl(fd, F_SETFL, O_NONBLOCK);
    return fd;
  }();
  return listener;
}

struct Serving {
  std::string_view answer;
  int server = -1;
};

// Curl's end and the accepted one both reset as curl lets go of its own: the accepted end shut
// first, so a plain close would leave it in TIME_WAIT, thousands a minute.
int CloseBothEnds(void* user, curl_socket_t socket) {
  auto* serving = static_cast<Serving*>(user);
  if (serving->server >= 0) {
    Drop(serving->server);
    serving->server = -2;  // connected, and gone
  }
  Drop(socket);
  return 0;
}

int WriteAnswer(void* user, char*, char*, int, int) {
  auto* serving = static_cast<Serving*>(user);
  pollfd ready{Listener(), POLLIN, 0};
  Retried([&] { return poll(&ready, 1, 5000); });
  serving->server = Retried([] { return accept(Listener(), nullptr, nullptr); });
  Check(serving->server >= 0, "curl's connection never reached the listener");
  fcntl(serving->server, F_SETFL, O_NONBLOCK);
  std::size_t sent = 0;
  while (sent < serving->answer.size()) {
    ssize_t n = Retried([&] { return write(serving->server, serving->answer.data() + sent, serving->answer.size() - sent); });
    if (n <= 0) break;  // the kernel's buffers are full: the rest of the answer is not sent
    sent += static_cast<std::size_t>(n);
  }
  shutdown(serving->server, SHUT_WR);
  return CURL_PREREQFUNC_OK;
}

void CheckWorker(std::string_view answer, std::size_t cap) {
  gReading = "curl worker, cap " + std::to_string(cap);
  static const std::string url = [] {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(Listener(), reinterpret_cast<sockaddr*>(&address), &length);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/v2/storage";
  }();
  HttpCall call;
  call.url = url;
  call.maxAnswerBytes = cap;
  if (cap == 0) cap = HttpWorker::kMaxAnswerBytes;
  call.timeoutSeconds = 5;
  Serving serving{answer};
  HttpResult result = HttpWorker::Perform(call, [&serving](void* curl) {
    curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, &WriteAnswer);
    curl_easy_setopt(curl, CURLOPT_PREREQDATA, &serving);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CloseBothEnds);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &serving);
  });
  Check(serving.server != -1, "the worker never connected");
  if (serving.server >= 0) Drop(serving.server);
  if (result.error.empty()) {
    Check(result.body.size() <= cap, "the worker handed on a body past its cap");
  } else {
    Check(result.body.empty(), "a failed call handed on a body");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view answer(reinterpret_cast<const char*>(data), size);
  Options options = ReadOptions(answer);
  std::optional<Parsed> parsed = ParseAtOnce(answer);
  CheckExchange(answer, HttpExchange::kMaxAnswerBytes, 0, parsed);
  CheckExchange(answer, options.cap, options.readSize, parsed);
  CheckWorker(answer, options.cap);
  return 0;
}
