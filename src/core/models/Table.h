#pragma once
// One stake room of the catalogue the server sends at login.
#include <cstdint>
#include <string>
#include <utility>

namespace Models {

class Table {
 public:
  Table() = default;
  // The stake equals the minimum; the winner receives twice the minimum.
  Table(int id, std::string tableName, std::int64_t minEntrance, std::int64_t maxEntrance)
      : _id(id), _tableName(std::move(tableName)), _minEntrance(minEntrance), _maxEntrance(maxEntrance),
        _bet(minEntrance), _prize(Double(minEntrance)) {}

  int Id() const { return _id; }
  const std::string& TableName() const { return _tableName; }
  std::int64_t MinEntrance() const { return _minEntrance; }
  std::int64_t MaxEntrance() const { return _maxEntrance; }
  std::int64_t Bet() const { return _bet; }
  std::int64_t Prize() const { return _prize; }

 private:
  // The figures come from the server: saturate rather than overflow.
  static std::int64_t Double(std::int64_t value) {
    std::int64_t doubled = 0;
    if (__builtin_mul_overflow(value, 2, &doubled)) return value < 0 ? INT64_MIN : INT64_MAX;
    return doubled;
  }

  int _id = 0;
  std::string _tableName;
  std::int64_t _minEntrance = 0;
  std::int64_t _maxEntrance = 0;
  std::int64_t _bet = 0;
  std::int64_t _prize = 0;
};

}  // namespace Models
