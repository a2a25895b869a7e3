#pragma once
// The room catalogue lives in core/ (the network layer reads it, and net may not include lobby):
// include "core/TableManager.h". This name stays only for code written before the move.
#include "core/TableManager.h"
