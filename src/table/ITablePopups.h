#pragma once
// What the card table asks of the popup catalogue (PopupManager).
class ITablePopups {
 public:
  virtual ~ITablePopups() = default;
  // The leave-the-table confirmation.
  virtual void ShowLeaveGameArea() = 0;
};
