#include "table/ChatButton.h"
