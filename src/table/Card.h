#pragma once
// One card object: a tap on an enabled card throws it; SendToPile animates its flight.
#include <string>

class Card {
 public:
  float ratio = 1.0f;

  // The suit word and the rank ("Kupa 7", "Maca Bacak"); empty outside 1..52.
  static std::string ReadableName(int cardNo);
  void SendToPile(float zIndex);
};
