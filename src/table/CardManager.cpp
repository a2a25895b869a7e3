#include "table/CardManager.h"
