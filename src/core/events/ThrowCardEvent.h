#pragma once
// The player tapped a card of the own hand: its number as decimal text.

#include <string>
#include <utility>

class ThrowCardEvent {
 public:
  explicit ThrowCardEvent(std::string cardNo) : _cardNo(std::move(cardNo)) {}

  const std::string& GetCardNo() const { return _cardNo; }

 private:
  std::string _cardNo;
};
