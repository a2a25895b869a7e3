#pragma once
// A search started in this room index.

class StartMatchmakingEvent {
 public:
  explicit StartMatchmakingEvent(int tableId) : _tableId(tableId) {}

  int TableId() const { return _tableId; }

 private:
  int _tableId;
};
