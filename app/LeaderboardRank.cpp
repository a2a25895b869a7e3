/*
 * Derives the rank's opacity from whether the name text is empty, writing only on a change.
 */
#include "LeaderboardRank.h"

#include "platform/scene/Text.h"

void LeaderboardRank::Update() {
  if (!rank || !name) return;
  float alpha = name->text.empty() ? kBlankOpacity : 1.0f;
  if (rank->color.a != alpha) rank->color = rank->color.WithAlpha(alpha);
}
