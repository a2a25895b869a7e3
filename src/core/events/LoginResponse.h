#pragma once
// The player's record was loaded after connecting. No fields.

class LoginResponse {};
