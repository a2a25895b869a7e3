/*
 * Connects two buttons to actions supplied by the caller. Initialize may be called again: it
 * replaces both the actions and the listeners, so clicks do not pile up.
 */
#include "screens/FacebookPopup.h"

#include <utility>

#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"

void FacebookPopup::Initialize(std::function<void()> open, std::function<void()> close) {
  _openAction = std::move(open);
  _closeAction = std::move(close);
  if (facebookButton) {
    facebookButton->onClick.RemoveAllListeners();
    // Reads the member at click time, so an empty action makes the click do nothing.
    facebookButton->onClick.AddListener([this] { if (_openAction) _openAction(); });
  }
  if (closeButton) {
    closeButton->onClick.RemoveAllListeners();
    closeButton->onClick.AddListener([this] { if (_closeAction) _closeAction(); });
  }
}

void FacebookPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  facebookButton = map.RemapComponent(facebookButton);
  closeButton = map.RemapComponent(closeButton);
}
