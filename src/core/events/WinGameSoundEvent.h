#pragma once
// The match was won. No fields.

namespace Events {

class WinGameSoundEvent {};

}  // namespace Events
