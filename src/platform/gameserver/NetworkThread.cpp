#include "platform/gameserver/NetworkThread.h"

#include "platform/gameserver/GameServerLog.h"

NetworkThread& NetworkThread::Instance() {
  static NetworkThread thread;
  return thread;
}

NetworkThread::NetworkThread() : _work(boost::asio::make_work_guard(_context)) {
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
