#pragma once
// The client's TLS settings: TLS 1.2 or better, the system's certificate authorities (plus an
// optional extra one), and the peer's certificate and host name checked on every connection.
#include <memory>
#include <string>

#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <openssl/ssl.h>

#include "platform/gameserver/Endpoint.h"
#include "platform/loop/Result.h"

class TlsContext {
 public:
  static Result<std::shared_ptr<boost::asio::ssl::context>> Make(const Endpoint& endpoint);

  // Before the handshake: the server name for SNI and the host name check.
  template <class SslStream>
  static bool Prepare(SslStream& stream, const std::string& host) {
    stream.set_verify_mode(boost::asio::ssl::verify_peer);
    stream.set_verify_callback(boost::asio::ssl::host_name_verification(host));
    return SSL_set_tlsext_host_name(stream.native_handle(), host.c_str()) == 1;
  }
};
