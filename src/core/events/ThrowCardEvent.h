#pragma once
// The player tapped a card of the own hand: its number (1..52), as the card object holds it.

class ThrowCardEvent {
 public:
  explicit ThrowCardEvent(int cardNo) : _cardNo(cardNo) {}

  int GetCardNo() const { return _cardNo; }

 private:
  int _cardNo;
};
