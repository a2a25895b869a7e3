/*
 * Polls the turn timer every frame and mirrors it on the ring and the bar, deriving colour and
 * length from the whole seconds left.
 */
#include "TurnCue.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "table/TimerManager.h"

Color TurnCue::ColourFor(int secondsLeft) {
  constexpr Color ample = Color::FromBytes(92, 220, 120), late = Color::FromBytes(255, 176, 40), out = Color::FromBytes(236, 60, 60);
  float t = std::clamp(static_cast<float>(secondsLeft) / kTurnSeconds, 0.0f, 1.0f);
  // Two blends meet at half time: 8 seconds gives 0.8, so 60% from late to ample; 3 gives 0.3, so
  // 60% from out to late.
  return t >= 0.5f ? Color::Lerp(late, ample, (t - 0.5f) * 2) : Color::Lerp(out, late, t * 2);
}

float TurnCue::ShareFor(int secondsLeft) { return std::clamp(static_cast<float>(secondsLeft) / kTurnSeconds, 0.0f, 1.0f); }

void TurnCue::Update() {
  bool running = timer && timer->gameObject()->activeInHierarchy();
  for (Image* part : {ring, bar})
    if (part && part->gameObject()->activeSelf() != running) part->gameObject()->SetActive(running);
  if (!running) {
    // Makes the next turn start at full glow.
    _phase = 0;
    return;
  }
  int left = timer->time;
  Color colour = ColourFor(left);
  // The ring breathes once a second, faster in the last seconds.
  _phase += Time::deltaTime() * (left < 4 ? 2.0f : 1.0f);
  // Swings between 0.5 and 1, so the ring never fades out entirely.
  float glow = 0.75f + 0.25f * std::cos(_phase * 6.2831853f);
  if (ring) ring->color = colour.WithAlpha(glow);
  if (bar) {
    bar->color = colour;
    bar->fillAmount = ShareFor(left);
  }
}
