#pragma once
// Typed publish/subscribe, keyed by the exact type of the posted event. A registration is the
// pair (object, method): subscribing it again keeps one registration. Post calls every handler
// synchronously, on the caller's thread, before it returns; a handler may post (its handlers run
// before the outer call continues), subscribe and unsubscribe. Main loop only: no lock.
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

class EventBus {
 public:
  static EventBus& Instance();

  template <class T, class C>
  void Subscribe(C* object, void (C::*method)(const T&)) {
    size_t& slot = _typeSlot<T>;
    if (slot == 0) slot = NextTypeSlot();
    Entry entry = MakeEntry(object, method);
    Bucket& bucket = BucketFor(slot - 1);
    for (const Entry& e : bucket.entries)
      if (e.object && e.SameAs(entry)) return;
    bucket.entries.push_back(entry);
  }

  template <class T, class C>
  void Unsubscribe(C* object, void (C::*method)(const T&)) {
    size_t index = IndexOf<T>();
    if (index >= _buckets.size()) return;
    Entry entry = MakeEntry(object, method);
    Bucket& bucket = *_buckets[index];
    for (Entry& e : bucket.entries)
      if (e.object && e.SameAs(entry)) Remove(bucket, e);
    Compact(bucket);
  }

  template <class T>
  void Post(const T& event) {
    size_t index = IndexOf<T>();
    if (index >= _buckets.size()) return;
    Bucket& bucket = *_buckets[index];
    ++bucket.posting;
    // By index, re-reading the vector each turn and holding nothing across a call: a handler may
    // subscribe (appending, maybe moving the vector; this post reaches the new entry) or
    // unsubscribe (its entry is only cleared; Compact waits until no post of the type runs).
    for (size_t i = 0; i < bucket.entries.size(); ++i) {
      const Entry& entry = bucket.entries[i];
      if (entry.object) entry.thunk(entry, &event);
    }
    --bucket.posting;
    if (bucket.dirty) Compact(bucket);
  }

  template <class T>
  size_t HandlerCount() const {
    size_t index = IndexOf<T>();
    if (index >= _buckets.size()) return 0;
    size_t n = 0;
    for (const Entry& e : _buckets[index]->entries) n += e.object != nullptr;
    return n;
  }

  // Removes every registration of this object (for objects that die before the bus).
  void UnsubscribeAll(const void* object);
  // Forgets every registration (tests).
  void Clear();

 private:
  static constexpr size_t kMethodSize = 2 * sizeof(void*);
  struct Entry;
  // Calls the entry's method on its object. It reads the entry before that call and not after,
  // so the handler may move the vector the entry lives in.
  using Thunk = void (*)(const Entry& entry, const void* event);

  struct Entry {
    void* object = nullptr;
    unsigned char method[kMethodSize] = {};
    Thunk thunk = nullptr;
    bool SameAs(const Entry& other) const {
      return object == other.object && thunk == other.thunk && std::memcmp(method, other.method, kMethodSize) == 0;
    }
  };
  struct Bucket {
    std::vector<Entry> entries;
    int posting = 0;
    bool dirty = false;
  };

  template <class T, class C>
  static Entry MakeEntry(C* object, void (C::*method)(const T&)) {
    using Method = void (C::*)(const T&);
    static_assert(sizeof(Method) <= kMethodSize);
    Entry entry;
    entry.object = object;
    std::memcpy(entry.method, &method, sizeof(Method));
    entry.thunk = [](const Entry& self, const void* event) {
      Method m;
      std::memcpy(&m, self.method, sizeof(Method));
      (static_cast<C*>(self.object)->*m)(*static_cast<const T*>(event));
    };
    return entry;
  }

  // Per event type: its bucket's index + 1 in every bus, given by the first Subscribe of the type;
  // 0 until then. Constant-initialised, so a post reads it without a guard.
  template <class T>
  static inline size_t _typeSlot = 0;
  static size_t NextTypeSlot();

  // The type's bucket index; past the end of _buckets if this bus has no bucket for the type (an
  // unseen type's 0 wraps to the largest size_t).
  template <class T>
  static size_t IndexOf() {
    return _typeSlot<T> - 1;
  }
  Bucket& BucketFor(size_t index) {
    while (_buckets.size() <= index) _buckets.push_back(std::make_unique<Bucket>());
    return *_buckets[index];
  }
  static void Remove(Bucket& bucket, Entry& entry) {
    entry.object = nullptr;
    bucket.dirty = true;
  }
  static void Compact(Bucket& bucket);

  // unique_ptr: a bucket stays put while a new event type is registered during a post.
  std::vector<std::unique_ptr<Bucket>> _buckets;
};
