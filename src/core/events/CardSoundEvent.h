#pragma once
// A card was dealt, thrown or collected. No fields.

namespace Events {

class CardSoundEvent {};

}  // namespace Events
