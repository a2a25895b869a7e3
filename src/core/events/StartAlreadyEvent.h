#pragma once
// The friend who opened a private table has left it. No fields.

class StartAlreadyEvent {};
