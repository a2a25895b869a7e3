#pragma once
// The player has fewer chips than the stake. No fields.

class InsufficientChipEvent {};
