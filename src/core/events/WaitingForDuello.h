#pragma once
// A rematch table is open and waits for the opponent. No fields.

class WaitingForDuello {};
