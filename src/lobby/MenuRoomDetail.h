#pragma once
// The prize and entry fee of the room the swipe carousel shows.
#include <string>

#include "core/models/Table.h"
#include "platform/scene/Behaviour.h"

class Text;

class MenuRoomDetail : public Behaviour {
 public:
  static inline const std::string PRIZE_PREFIX = "Ödül : ";
  static inline const std::string FEE_PREFIX = "Giriş : ";

  Text* prize = nullptr;
  Text* fee = nullptr;

  void SetTexts(const Models::Table& table);
};
