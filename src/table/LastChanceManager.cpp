#include "table/LastChanceManager.h"
