/*
 * Starts an endless card spin once and shows or hides the whole widget object, with its caption,
 * on each loading event. The spin and the visibility are independent: without a card the overlay
 * still works.
 */
#include "screens/LoadingWidgetManager.h"

#include "core/events/LoadingEvent.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

void LoadingWidgetManager::Start() {
  if (!card) return;
  // Half a turn about the vertical axis, then the other half, without end.
  Sequence spin = Sequence::Create();
  // The angles are absolute, 180 and then 360, so the second half carries on in the same
  // direction. 360 looks the same as 0, which hides the jump when the loop restarts after one
  // second.
  spin.Append(Tween::LocalRotate(card->transform(), {0, 180, 0}, 0.5f, RotateMode::FastBeyond360));
  spin.Append(Tween::LocalRotate(card->transform(), {0, 360, 0}, 0.5f, RotateMode::FastBeyond360));
  spin.SetLoops(-1, LoopType::Restart);
}

// Calling it while the widget is already shown just replaces the caption.
void LoadingWidgetManager::Show(const std::string& caption) {
  if (text) text->text = caption;
  if (gameObject()) gameObject()->SetActive(true);
}

void LoadingWidgetManager::Hide() {
  if (gameObject()) gameObject()->SetActive(false);
}

bool LoadingWidgetManager::IsShown() const { return gameObject() && gameObject()->activeSelf(); }

void LoadingWidgetManager::LoadingEventFlow(const LoadingEvent& e) {
  if (e.IsActive())
    Show(e.Text());
  else
    Hide();
}
