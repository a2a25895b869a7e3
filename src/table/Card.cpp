/*
 * Turns a tap into a throw request and animates a card's way onto the pile. The tap only posts
 * ThrowCardEvent; the move itself starts when SendToPile is called, as CardManager does once it
 * has put the card in its pile list.
 */
#include "table/Card.h"

#include <random>

#include "Protocol.h"
#include "core/events/CardSoundEvent.h"
#include "core/events/ThrowCardEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "table/ScreenShape.h"

std::string Card::ReadableName(int cardNo) {
  static const char* const kSuits[] = {"Sinek", "Karo", "Kupa", "Maca"};
  if (!Protocol::IsValidCard(cardNo)) return "";
  std::string suit = kSuits[Protocol::CardSuit(cardNo)];
  // Card 24 gives 24 % 13 = 11, which is logged as "Bacak" instead of a number.
  int rank = cardNo % 13;
  if (rank == 11) return suit + " Bacak";
  return suit + " " + std::to_string(rank);
}

void Card::Awake() { ratio = ScreenShape::Ratio(); }

void Card::OnMouseDown() {
  // The engine calls this only for an enabled collider.
  EventBus::Instance().Post(ThrowCardEvent(cardNo));
  PistiLogger::Log("Card Clicked No : " + gameObject()->name() + " Name : " + ReadableName(cardNo));
}

void Card::SendToPile(float zIndex) {
  EventBus::Instance().Post(Events::CardSoundEvent());
  // Switched off before the flight starts, so a card on its way cannot be tapped and thrown again.
  if (auto* collider = gameObject()->GetComponent<Collider2D>()) collider->enabled = false;

  static std::mt19937 random{std::random_device{}()};
  // About half the cards land 0.1 lower, which keeps the pile slightly uneven.
  float y = std::uniform_int_distribution<int>(0, 1)(random) == 0 ? -0.1f : 0.0f;
  Transform& t = transform();
  Tween::MoveX(t, kPileX, 0.25f).SetEase(Ease::OutSine);
  Tween::MoveY(t, y, 0.25f).SetEase(Ease::OutSine);
  Tween::MoveZ(t, zIndex, 0.1f);

  Vector3 landed = t.localScale();
  // Only x and y change, and z keeps its scale. A 3:4 screen has ratio 0.75, so the card lands at
  // about 0.87.
  landed.x = landed.y = 0.65f / ratio;
  Sequence sequence = Sequence::Create();
  sequence.Append(Tween::Scale(t, landed, 0.05f).SetEase(Ease::OutSine));
  // A card that shows its back turns face up on the way.
  if (t.eulerAngles().y < 1.0f) sequence.Join(Tween::Rotate(t, {0, 180, 0}, 0.15f));
  sequence.Append(Tween::Scale(t, landed, 0.05f));
}
