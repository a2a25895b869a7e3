#pragma once
// The opponent's points to show, as decimal text.

#include <string>
#include <utility>

class UpdateOpponentPoint {
 public:
  explicit UpdateOpponentPoint(std::string point) : _point(std::move(point)) {}

  const std::string& GetPoint() const { return _point; }

 private:
  std::string _point;
};
