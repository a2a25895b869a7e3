#include "net/MatchStateInbox.h"

std::shared_ptr<MatchStateInbox::Ticket> MatchStateInbox::Admit() {
  int waiting = _queued.fetch_add(1);
  if (waiting >= kMaxQueued) {
    _queued.fetch_sub(1);
    _droppedTotal.fetch_add(1);
    if (_droppedInFlood.fetch_add(1) == 0)
      _log("Match state flood: " + std::to_string(kMaxQueued) + " messages wait for the main loop, further ones are dropped");
    return nullptr;
  }
  // The flood is over once the main loop has caught up with everything it let through.
  if (waiting == 0 && _droppedInFlood.load() > 0)
    if (std::uint64_t dropped = _droppedInFlood.exchange(0); dropped > 0)
      _log("Match state flood over: " + std::to_string(dropped) + " messages dropped");
  return std::make_shared<Ticket>(shared_from_this());
}
