// Compiled as a platform file is (the platform library's include root only), this must fail at
// the second include: the platform layer cannot see the game. The first include must resolve, so
// a broken include root fails the check instead of passing it.
#include "platform/scene/GameObject.h"
#include "screens/UIBlur.h"
