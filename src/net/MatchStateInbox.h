#pragma once
// Bounds the match-state messages waiting for the main loop. A server sends a few a second; one
// that sends faster than the loop hands them over (a burst of thousands) only fills memory and
// the frame, so past kMaxQueued waiting messages the rest are dropped on the network thread.
// The first drop of a flood and its end (a message taken once none waits) are logged, not
// every message.
//
//   auto ticket = inbox->Admit();        // network thread
//   if (!ticket) return;                 // dropped
//   MainThreadDispatcher::Enqueue([ticket, message] { ... });  // the ticket frees its place when the work is gone
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MatchStateInbox : public std::enable_shared_from_this<MatchStateInbox> {
 public:
  static constexpr int kMaxQueued = 512;
  using LogLine = std::function<void(const std::string&)>;

  // `log` writes a line from the network thread (the game's log writer serialises them).
  explicit MatchStateInbox(LogLine log) : _log(std::move(log)) {}

  // Holds one place among the waiting messages until it is destroyed.
  class Ticket {
   public:
    explicit Ticket(std::shared_ptr<MatchStateInbox> inbox) : _inbox(std::move(inbox)) {}
    ~Ticket() { _inbox->_queued.fetch_sub(1); }
    Ticket(const Ticket&) = delete;
    Ticket& operator=(const Ticket&) = delete;

   private:
    std::shared_ptr<MatchStateInbox> _inbox;
  };

  // Any thread. A ticket when the message may wait for the main loop; null when it is dropped.
  std::shared_ptr<Ticket> Admit();
  int Queued() const { return _queued.load(); }
  std::uint64_t DroppedTotal() const { return _droppedTotal.load(); }

 private:
  LogLine _log;
  std::atomic<int> _queued{0};
  std::atomic<std::uint64_t> _droppedInFlood{0};
  std::atomic<std::uint64_t> _droppedTotal{0};
};
