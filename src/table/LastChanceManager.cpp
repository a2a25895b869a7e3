#include "table/LastChanceManager.h"

#include <string>

#include "core/events/AdInfoEvent.h"
#include "economy/IAdManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "table/ITableNetwork.h"

namespace {
void SetShown(Button* button, bool shown) {
  if (button) button->gameObject()->SetActive(shown);
}
}  // namespace

void LastChanceManager::Start() {
  if (close) close->onClick.AddListener([this] { Hide(); });
  if (watch) watch->onClick.AddListener([this] { ShowVideo(); });
}

void LastChanceManager::Show(bool isWinner, std::int64_t chipAmount) {
  if (chipAmount < 1 || chipAmount > kMaxStake) return;
  // The server pays the last chance only as the refund of a lost match: after a win the player
  // would watch the video for nothing.
  if (isWinner) return;
  PrepareTextAndButton(isWinner, kChipAmount);
  _isWinner = isWinner;
  // Shown before the close task starts: the panel may be this manager's own object.
  if (area) area->SetActive(true);
  SetShown(close, false);
  StopTask(_showClose);
  _showClose = StartTask(ShowCloseLater());
}

Task LastChanceManager::ShowCloseLater() {
  co_await Task::Wait(kCloseDelaySeconds);
  SetShown(close, true);
}

void LastChanceManager::Hide() {
  StopTask(_showClose);
  if (area) area->SetActive(false);
}

void LastChanceManager::PrepareTextAndButton(bool isWon, std::int64_t prizeAmount) {
  _chipAmount = prizeAmount;
  std::string amount = std::to_string(prizeAmount);
  if (text) {
    text->text = isWon ? "Ekstra " + amount + " fazla kazanmak ister misiniz?"
                       : "Kaybettiğiniz çiplerden " + amount + " çip iade almak ister misiniz?";
  }
  if (buttonText) buttonText->text = amount + " Çip\nKazan!";
}

void LastChanceManager::ShowVideo() {
  if (!am) return;
  am->ShowVideoForLastChance(_chipAmount, _isWinner, [this](bool watched) { Finalize(watched); });
}

void LastChanceManager::Finalize(bool watched) {
  Hide();
  SetShown(close, false);
  if (watched) {
    if (nm) nm->AddLastChanceChip(std::to_string(_chipAmount));
  } else {
    EventBus::Instance().Post(AdInfoEvent("Ödülü kazanmak için reklamın tamamını izlemelisiniz."));
  }
}
