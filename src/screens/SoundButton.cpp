#include "screens/SoundButton.h"

void SoundButton::Flip() { _isSoundOpen = !_isSoundOpen; }
void SoundButton::ShowLook() {}
