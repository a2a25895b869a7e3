#pragma once
// The listener list of a UI component (a button's onClick, a slider's onValueChanged). Invoke
// calls the listeners in the order they were added; a listener may add or remove listeners (the
// change applies from the next Invoke). Listeners added in code are not copied by Instantiate,
// as in players' engines: they usually capture the original's objects.
// A persistent listener (the scene's own, such as a button's tap logger) runs before the others
// and stays when code rebinds the element with RemoveAllListeners; only RemoveListener removes it.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UIEvent() = default;
  UIEvent(const UIEvent&) {}
  UIEvent& operator=(const UIEvent&) { return *this; }

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    int id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
  }
  int AddPersistentListener(Listener listener) {
    int id = _nextId++;
    _persistent.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    std::erase_if(_persistent, [id](const Entry& e) { return e.id == id; });
  }
  // The listeners added in code; persistent ones stay.
  void RemoveAllListeners() { _listeners.clear(); }
  int listenerCount() const { return static_cast<int>(_listeners.size()); }
  int persistentListenerCount() const { return static_cast<int>(_persistent.size()); }

  void Invoke(Args... args) const {
    auto listeners = _persistent;  // a copy: listeners may change the list
    listeners.insert(listeners.end(), _listeners.begin(), _listeners.end());
    for (auto& entry : listeners) entry.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> _persistent;
  std::vector<Entry> _listeners;
  int _nextId = 1;
};
