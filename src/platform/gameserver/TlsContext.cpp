/*
 * Builds a new client context per call and turns a failure to load the system store or the
 * endpoint's own authority file into an Error.
 */
#include "platform/gameserver/TlsContext.h"

Result<std::shared_ptr<boost::asio::ssl::context>> TlsContext::Make(const Endpoint& endpoint) {
  namespace ssl = boost::asio::ssl;
  auto context = std::make_shared<ssl::context>(ssl::context::tls_client);
  // tls_client negotiates the version with the server, so this floor is what rules out TLS 1.0 and
  // 1.1.
  SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
  boost::system::error_code ec;
  context->set_default_verify_paths(ec);
  if (ec) return Error{"cannot read the system certificate store: " + ec.message(), 0};
  if (!endpoint.caFile.empty()) {
    context->load_verify_file(endpoint.caFile, ec);
    if (ec) return Error{"cannot read the certificate authority file: " + ec.message(), 0};
  }
  context->set_verify_mode(ssl::verify_peer);
  return context;
}
