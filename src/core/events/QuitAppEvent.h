#pragma once
// The back key was pressed in the menu. No fields.

class QuitAppEvent {};
