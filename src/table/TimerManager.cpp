#include "table/TimerManager.h"
