#include "table/GameManager.h"
