#pragma once
// The matchmaking screen ticks. No fields.

namespace Events {

class PlayMmTickSoundEvent {};

}  // namespace Events
