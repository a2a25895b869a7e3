#pragma once
// Where matches run. A running match lives on one strand: its messages, timers and bot moves run
// there in order, on the strand's own clock. Each strand has a money lane beside it (stakes and
// settlements, with a database connection of its own) so that a slow chip movement holds up no
// throw. The lobby is the strand of matchmaking (searches, open tables, who is in which match).
#include <cstddef>
#include <functional>

#include "core/Scheduler.h"

namespace Server {

class MatchStrands {
 public:
  virtual ~MatchStrands() = default;
  virtual std::size_t Count() const = 0;
  // The clock of a strand; used on that strand only.
  virtual Scheduler& Clock(std::size_t strand) = 0;
  virtual void Post(std::size_t strand, std::function<void()> work) = 0;
  virtual void PostMoney(std::size_t strand, std::function<void()> work) = 0;
  virtual void PostLobby(std::function<void()> work) = 0;
};

// One strand on the lobby's clock, every post run at once on the caller's thread: the server's
// logic on a single thread, as the unit tests drive it.
class InlineStrands : public MatchStrands {
 public:
  explicit InlineStrands(Scheduler& clock) : _clock(clock) {}
  std::size_t Count() const override { return 1; }
  Scheduler& Clock(std::size_t) override { return _clock; }
  void Post(std::size_t, std::function<void()> work) override { work(); }
  void PostMoney(std::size_t, std::function<void()> work) override { work(); }
  void PostLobby(std::function<void()> work) override { work(); }

 private:
  Scheduler& _clock;
};

}  // namespace Server
