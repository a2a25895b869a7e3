#pragma once
// A button was tapped. No fields.

namespace Events {

class ButtonSoundEvent {};

}  // namespace Events
