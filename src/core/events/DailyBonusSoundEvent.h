#pragma once
// The daily bonus was collected. No fields.

namespace Events {

class DailyBonusSoundEvent {};

}  // namespace Events
