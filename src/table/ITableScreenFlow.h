#pragma once
// What the card table asks of the screen flow (UIManager).
class ITableScreenFlow {
 public:
  virtual ~ITableScreenFlow() = default;
  // Whether the table screen is shown.
  virtual bool IsActiveGameArea() const = 0;
};
