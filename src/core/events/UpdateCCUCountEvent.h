/*
 * Carries one count, taken as given and fixed after construction.
 */
#pragma once
// Players online.

class UpdateCCUCountEvent {
 public:
  explicit UpdateCCUCountEvent(int ccuCount) : _ccuCount(ccuCount) {}

  int CcuCount() const { return _ccuCount; }

 private:
  int _ccuCount;
};
