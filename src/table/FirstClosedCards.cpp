#include "table/FirstClosedCards.h"
