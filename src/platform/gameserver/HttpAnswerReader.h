#pragma once
// Reads one HTTP answer off any Beast read stream (the exchange's TCP or TLS stream, or an
// in-memory one) into an HttpResponse, its body held to a cap whatever its framing. Keep the
// reader alive until `done` has run.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/optional.hpp>

#include "platform/gameserver/HttpExchange.h"
#include "platform/loop/Result.h"

class HttpAnswerReader {
 public:
  explicit HttpAnswerReader(std::size_t maxBodyBytes = HttpExchange::kMaxAnswerBytes) : _maxBodyBytes(maxBodyBytes) {
    _parser.get().body().cap = maxBodyBytes;
    _parser.body_limit(maxBodyBytes);
  }

  // `done(Result<HttpResponse>)` runs once, on the stream's executor: the status and body of a
  // whole answer, or the error that stopped the reading.
  template <class Stream, class Done>
  void AsyncRead(Stream& stream, Done done) {
    boost::beast::http::async_read(
        stream, _buffer, _parser, [this, done = std::move(done)](boost::system::error_code ec, std::size_t) mutable {
          if (ec == boost::beast::http::error::body_limit) return done(Result<HttpResponse>(Error{TooLargeText(), 0}));
          if (ec) return done(Result<HttpResponse>(Error{"cannot read the answer: " + ec.message(), 0}));
          auto& response = _parser.get();
          done(Result<HttpResponse>(
              HttpResponse{static_cast<int>(response.result_int()), std::move(response.body().text)}));
        });
  }

  std::string TooLargeText() const {
    constexpr std::size_t kMiB = 1024 * 1024;
    if (_maxBodyBytes % kMiB == 0) return "the answer is larger than " + std::to_string(_maxBodyBytes / kMiB) + " MiB";
    return "the answer is larger than " + std::to_string(_maxBodyBytes) + " bytes";
  }

 private:
  // A string body that refuses to grow past its cap. Boost 1.74's response parser, reading
  // eagerly as http::async_read does, clears its own body-limit error when the header and the
  // first body bytes arrive in one read, reserves the whole announced length and reads the body
  // in full; the body itself therefore holds the cap, whatever the framing (a length, chunks, or
  // up to the end).
  struct CappedStringBody {
    struct value_type {
      std::string text;
      std::size_t cap = HttpExchange::kMaxAnswerBytes;
    };

    static std::uint64_t size(const value_type& body) { return body.text.size(); }

    class reader {
     public:
      template <bool isRequest, class Fields>
      reader(boost::beast::http::header<isRequest, Fields>&, value_type& body) : _body(body) {}

      void init(const boost::optional<std::uint64_t>& length, boost::system::error_code& ec) {
        if (length && *length > _body.cap) {
          ec = boost::beast::http::error::body_limit;
          return;
        }
        if (length) _body.text.reserve(static_cast<std::size_t>(*length));
        ec = {};
      }

      template <class ConstBufferSequence>
      std::size_t put(const ConstBufferSequence& buffers, boost::system::error_code& ec) {
        std::size_t n = boost::asio::buffer_size(buffers);
        if (n > _body.cap - _body.text.size()) {
          ec = boost::beast::http::error::body_limit;
          return 0;
        }
        for (auto it = boost::asio::buffer_sequence_begin(buffers); it != boost::asio::buffer_sequence_end(buffers);
             ++it) {
          boost::asio::const_buffer piece = *it;
          _body.text.append(static_cast<const char*>(piece.data()), piece.size());
        }
        ec = {};
        return n;
      }

      void finish(boost::system::error_code& ec) { ec = {}; }

     private:
      value_type& _body;
    };
  };

  std::size_t _maxBodyBytes;
  boost::beast::flat_buffer _buffer;
  boost::beast::http::response_parser<CappedStringBody> _parser;
};
