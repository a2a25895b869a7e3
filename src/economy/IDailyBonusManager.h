#pragma once
// The daily bonus as the connection uses it. A null link: no daily bonus yet.
class IDailyBonusManager {
 public:
  virtual ~IDailyBonusManager() = default;
  virtual void SetRatio(float ratio) = 0;
};
