#pragma once
// The one thread that runs every game-server connection (an Asio io_context). Started on first
// use, stopped at process exit.
#include <memory>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

class NetworkThread {
 public:
  static NetworkThread& Instance();
  boost::asio::io_context& Context() { return _context; }
  bool IsCurrent() const { return std::this_thread::get_id() == _thread.get_id(); }
  ~NetworkThread();

 private:
  NetworkThread();
  boost::asio::io_context _context;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> _work;
  std::thread _thread;
};
