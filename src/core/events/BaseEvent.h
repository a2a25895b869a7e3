#pragma once
// Marks the events a popup takes as its content (held as std::shared_ptr<BaseEvent>).

class BaseEvent {
 public:
  virtual ~BaseEvent() = default;

 protected:
  BaseEvent() = default;
  BaseEvent(const BaseEvent&) = default;
  BaseEvent& operator=(const BaseEvent&) = default;
  BaseEvent(BaseEvent&&) = default;
  BaseEvent& operator=(BaseEvent&&) = default;
};
