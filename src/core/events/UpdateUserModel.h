#pragma once
// The player's record changed: re-read it. No fields.

class UpdateUserModel {};
