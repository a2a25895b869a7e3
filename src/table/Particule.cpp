#include "table/Particule.h"
