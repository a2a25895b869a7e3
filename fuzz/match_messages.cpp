// Every match-state reader on the same bytes: none may throw, crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/BotGameResponse.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/NextMoveResponse.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto game = CreateGameResponse::Read(text)) {
    // Touch what the table reads, so every field is built and used.
    volatile std::size_t cards = game->GetCardList().size() + game->GetPileList().size();
    volatile std::size_t name = game->MyName().size() + game->OpponentName().size();
    if (game->BotModel()) name = name + game->BotModel()->Username().size();
    (void)cards;
    (void)name;
  }
  CreateNextRoundResponse::Read(text);
  ThrownCardResponse::Read(text);
  NextMoveResponse::Read(text);
  WrongThrowResponse::Read(text);
  EndGameResponse::Read(text);
  BotGameResponse::Read(text);
  return 0;
}
