#include "screens/FacebookPopup.h"

void FacebookPopup::Initialize(std::function<void()> open, std::function<void()> close) {
  _openAction = std::move(open);
  _closeAction = std::move(close);
}
