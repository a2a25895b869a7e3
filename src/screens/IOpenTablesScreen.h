#pragma once
// The open-tables screen (TableAreaManager) as the screen flow switches it.
class IOpenTablesScreen {
 public:
  virtual ~IOpenTablesScreen() = default;
  // Shows the screen and (re)starts its refresh.
  virtual void Show() = 0;
  // Stops the refresh and hides the screen.
  virtual void Hide() = 0;
  virtual bool IsActive() const = 0;
};
