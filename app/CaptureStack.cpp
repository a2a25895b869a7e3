/*
 * Each frame the count label's text is parsed into a number of backs, and the stack's images are
 * switched to match, so the label alone decides what shows.
 */
#include "CaptureStack.h"

#include <algorithm>
#include <charconv>

#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"

int CaptureStack::BacksFor(const std::string& countText, int available) {
  int n = 0;
  auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), n);
  if (error != std::errc() || end != countText.data() + countText.size() || n <= 0) return 0;
  // With three backs, a count of 27 gives 1 + 2 = 3, while 45 gives 5 and is clamped to 3.
  return std::clamp(1 + n / 10, 0, available);
}

void CaptureStack::Update() {
  int shown = count ? BacksFor(count->text, static_cast<int>(backs.size())) : 0;
  for (int i = 0; i < static_cast<int>(backs.size()); ++i)
    if (backs[i] && backs[i]->gameObject()->activeSelf() != (i < shown)) backs[i]->gameObject()->SetActive(i < shown);
}
