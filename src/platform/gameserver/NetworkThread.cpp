#include "platform/gameserver/NetworkThread.h"

#include "platform/gameserver/GameServerLog.h"

#include <openssl/ssl.h>

NetworkThread& NetworkThread::Instance() {
  static NetworkThread thread;
  return thread;
}

NetworkThread::NetworkThread() : _work(boost::asio::make_work_guard(_context)) {
  // OpenSSL frees its locks at exit. Initialised here, before this thread exists, its clean-up is
  // registered before this object's destructor and so runs after it, once the thread that used
  // the locks has been joined; initialised later by the thread's first TLS call, it ran while
  // the thread was still alive.
  OPENSSL_init_ssl(0, nullptr);
  _thread = std::thread([this] {
    for (;;) {
      try {
        _context.run();
        return;
      } catch (const std::exception& e) {
        // Nothing the server sends may end the thread; log and keep serving the other sockets.
        GameServerLog::Write(std::string("Network thread recovered from: ") + e.what());
      }
    }
  });
}

NetworkThread::~NetworkThread() {
  _work.reset();
  _context.stop();
  if (_thread.joinable()) _thread.join();
}
