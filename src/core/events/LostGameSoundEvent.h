#pragma once
// The match was lost. No fields.

namespace Events {

class LostGameSoundEvent {};

}  // namespace Events
