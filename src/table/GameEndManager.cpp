#include "table/GameEndManager.h"
