#include "screens/StarPopup.h"

void StarPopup::Initialize(std::function<void()> open, std::function<void()> close) {
  _openAction = std::move(open);
  _closeAction = std::move(close);
}
void StarPopup::SwitchToJustText() {}
void StarPopup::Open(int) { if (_openAction) _openAction(); }
void StarPopup::Close(int) { if (_closeAction) _closeAction(); }
void StarPopup::BindButtons() {}
