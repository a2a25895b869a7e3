#include "table/Card.h"

#include "Protocol.h"

std::string Card::ReadableName(int cardNo) {
  static const char* const kSuits[] = {"Sinek", "Karo", "Kupa", "Maca"};
  if (!Protocol::IsValidCard(cardNo)) return "";
  std::string suit = kSuits[Protocol::CardSuit(cardNo)];
  int rank = cardNo % 13;
  if (rank == 11) return suit + " Bacak";
  return suit + " " + std::to_string(rank);
}
