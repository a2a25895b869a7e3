#pragma once
// Switch to the card table. No fields.

class StartMatchEvent {};
