#include "table/ChatManager.h"
