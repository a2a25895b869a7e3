#pragma once
// One card object on the table: a tap on an enabled card throws it (only the player's own hand
// cards are enabled, only on the player's turn); SendToPile animates its flight onto the pile.
#include <string>

#include "platform/scene/Behaviour.h"

class Card : public Cloneable<Card, Behaviour> {
 public:
  // 0.5625 / (screen width / height), fixed when the card object is created.
  float ratio = 1.0f;
  // The card's number (1..52), set when CardManager makes the card; 0 on the templates.
  int cardNo = 0;

  static constexpr float kPileX = 0.85f;

  // The suit word and the rank for the tap's log line ("Kupa 7", "Maca Bacak"); empty outside
  // 1..52.
  static std::string ReadableName(int cardNo);
  void SendToPile(float zIndex);

 protected:
  void Awake() override;
  void OnMouseDown() override;
};
