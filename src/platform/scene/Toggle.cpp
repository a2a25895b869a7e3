/*
 * Both setters store the value and then show the graphic, so it already matches when
 * onValueChanged runs its listeners; setting the value it already has notifies nobody.
 */
#include "platform/scene/Toggle.h"

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"

void Toggle::SetIsOn(bool on) {
  if (_isOn == on) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  _isOn = on;
  ShowGraphic();
}

bool Toggle::OnTap(Vector2) {
  if (!IsInteractable()) return false;
  SetIsOn(!_isOn);
  return true;
}

void Toggle::ShowGraphic() const {
  if (graphic) graphic->SetActive(_isOn);
}

void Toggle::RemapReferences(const CloneMap& map) { graphic = map.Remap(graphic); }
