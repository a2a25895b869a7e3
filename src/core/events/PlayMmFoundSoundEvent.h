#pragma once
// The matchmaking screen found an opponent. No fields.

namespace Events {

class PlayMmFoundSoundEvent {};

}  // namespace Events
