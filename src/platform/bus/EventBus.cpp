/*
 * Numbers the event types and drops registrations in two steps: an entry is first blanked, then
 * erased.
 */
#include "platform/bus/EventBus.h"

#include <algorithm>

EventBus& EventBus::Instance() {
  static EventBus bus;
  return bus;
}

size_t EventBus::NextTypeSlot() {
  static size_t last = 0;
  return ++last;
}

void EventBus::Compact(Bucket& bucket) {
  // Erasing during a post would shift the entries under its index and skip a handler, so the last
  // running post compacts instead.
  if (bucket.posting > 0 || !bucket.dirty) return;
  std::erase_if(bucket.entries, [](const Entry& e) { return e.object == nullptr; });
  bucket.dirty = false;
}

void EventBus::UnsubscribeAll(const void* object) {
  for (auto& bucket : _buckets) {
    for (Entry& e : bucket->entries)
      if (e.object == object) Remove(*bucket, e);
    Compact(*bucket);
  }
}

void EventBus::Clear() {
  for (auto& bucket : _buckets) {
    for (Entry& e : bucket->entries) Remove(*bucket, e);
    Compact(*bucket);
  }
}
