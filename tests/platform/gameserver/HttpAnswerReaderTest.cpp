/*
 * Checks that HttpAnswerReader enforces its size cap for each way HTTP marks the end of a body,
 * however the bytes are split over reads. Read feeds a literal answer through an in-memory stream
 * and runs the io_context until the reader reports, so no socket or thread is involved.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/beast/_experimental/test/stream.hpp>

#include "platform/gameserver/HttpAnswerReader.h"

namespace {

// The answer from an in-memory stream that ends after it, `readSize` bytes a read (0: all
// there is in one read, header and body together, as a fast server's answer arrives).
Result<HttpResponse> Read(const std::string& answer, std::size_t cap, std::size_t readSize) {
  boost::asio::io_context context;
  boost::beast::test::stream stream(context);
  stream.append(answer);
  // The end of the stream is what finishes a body without a length, and what cuts short one that
  // promised more.
  stream.close_remote();
  if (readSize) stream.read_size(readSize);
  HttpAnswerReader reader(cap);
  std::optional<Result<HttpResponse>> outcome;
  reader.AsyncRead(stream, [&outcome](Result<HttpResponse> result) { outcome = std::move(result); });
  // AsyncRead only starts the work. run() returns once nothing is left to do, so an outcome still
  // empty afterwards means the callback was never called.
  context.run();
  EXPECT_TRUE(outcome.has_value());
  return outcome ? std::move(*outcome) : Result<HttpResponse>(Error{"never finished", 0});
}

// Chunk sizes are written in hexadecimal. 65 bytes in pieces of 10 become six chunks marked "a"
// and one marked "5", then the zero chunk that ends the body.
std::string Chunked(const std::string& body, std::size_t piece) {
  std::string out = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  char size[32];
  for (std::size_t at = 0; at < body.size(); at += piece) {
    std::string part = body.substr(at, piece);
    std::snprintf(size, sizeof size, "%zx\r\n", part.size());
    out += size + part + "\r\n";
  }
  return out + "0\r\n\r\n";
}

TEST(HttpAnswerReaderTest, ABodyPastTheCapFailsAsTooLargeWhateverItsFramingAndHowItArrives) {
  const std::size_t cap = 64;
  const std::string over(cap + 1, 'x');
  const std::string at(cap, 'y');
  struct Case {
    const char* name;
    std::string answer;
    bool ok;
    std::string body;
  };
  // Each framing appears both one byte past the cap and exactly at it; the single chunk's size,
  // 41, is hexadecimal for 65. The 1 GiB length comes with a body of two bytes, so it has to be
  // refused from the header alone.
  const Case cases[] = {
      {"a length past the cap", "HTTP/1.1 200 OK\r\nContent-Length: 65\r\n\r\n" + over, false, ""},
      {"a length past the cap, its body never sent", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\nxx", false, ""},
      {"chunks past the cap", Chunked(over, 10), false, ""},
      {"one chunk announced past the cap", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n" + over,
       false, ""},
      {"a body up to the end past the cap", "HTTP/1.0 200 OK\r\n\r\n" + over, false, ""},
      {"a length at the cap", "HTTP/1.1 200 OK\r\nContent-Length: 64\r\n\r\n" + at, true, at},
      {"chunks at the cap", Chunked(at, 10), true, at},
      {"a body up to the end at the cap", "HTTP/1.0 200 OK\r\n\r\n" + at, true, at},
  };
  for (const auto& c : cases) {
    // One byte a read splits the header and the chunk lines at each possible place; seven makes
    // the breaks fall at uneven spots.
    for (std::size_t readSize : {0, 1, 7}) {
      Result<HttpResponse> result = Read(c.answer, cap, readSize);
      ASSERT_EQ(result.ok(), c.ok) << c.name << ", reads of " << readSize;
      if (c.ok) {
        EXPECT_EQ(result.value().status, 200) << c.name;
        EXPECT_EQ(result.value().body, c.body) << c.name << ", reads of " << readSize;
      } else {
        EXPECT_EQ(result.error().message, "the answer is larger than 64 bytes") << c.name << ", reads of " << readSize;
      }
    }
  }
}

// 4194305 is one byte more than 4 MiB (4 * 1024 * 1024). The message gives whole MiB here but
// plain bytes for the small cap above.
TEST(HttpAnswerReaderTest, TheRealCapIsFourMiBAndAnAnswerCutShortIsAnError) {
  Result<HttpResponse> huge =
      Read("HTTP/1.1 200 OK\r\nContent-Length: 4194305\r\n\r\n{}", HttpExchange::kMaxAnswerBytes, 0);
  ASSERT_FALSE(huge.ok());
  EXPECT_EQ(huge.error().message, "the answer is larger than 4 MiB");

  Result<HttpResponse> cut = Read("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc", HttpExchange::kMaxAnswerBytes, 0);
  ASSERT_FALSE(cut.ok());
  // rfind from position 0 tests for a prefix. The rest of the message is left open and printed on
  // failure.
  EXPECT_EQ(cut.error().message.rfind("cannot read the answer: ", 0), 0u) << cut.error().message;
}

}  // namespace
