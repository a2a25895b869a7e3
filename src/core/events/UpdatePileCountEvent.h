#pragma once
// Cards left in the deck.

class UpdatePileCountEvent {
 public:
  explicit UpdatePileCountEvent(int count) : _count(count) {}

  int GetCount() const { return _count; }

 private:
  int _count;
};
