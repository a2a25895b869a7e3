/*
 * Shows one timer value as text and colour, and starts a one-second glow pulse for it.
 */
#include "table/TimerManager.h"

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

void TimerManager::Start() {
  if (green) green->SetActive(true);
  if (red) red->SetActive(false);
  if (glow) glow->gameObject()->SetActive(true);
  // SetTime does not treat 0 as unchanged, so the first call draws whatever value it brings.
  time = 0;
}

void TimerManager::SetTime(int value) {
  // 0 is never "unchanged": a timer standing at 0 pulses red on every call until the turn changes.
  if (value != 0 && value == time) return;
  time = value;
  if (red) red->SetActive(value < 5);
  if (green) green->SetActive(value > 4);
  if (text) text->text = std::to_string(value);
  if (!glow) return;
  glow->gameObject()->SetActive(true);
  // An unfinished pulse is stopped first; otherwise two sequences would fade the same glow against
  // each other.
  _pulse.Kill();
  glow->color = value > 4 ? Color::green() : Color::red();
  _pulse = Sequence::Create();
  _pulse.Append(Tween::Fade(*glow, 1.0f, 0.5f).SetEase(Ease::Linear))
      .Append(Tween::Fade(*glow, 0.0f, 0.5f).SetEase(Ease::Linear));
}
