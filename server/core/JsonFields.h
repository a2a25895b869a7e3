#pragma once
// The server's name for the one strict rule by which everything a client sends is read
// (common/WireStrict.h, where the rule is written down).
#include "WireStrict.h"

namespace Server {
namespace JsonFields = Wire::Strict;
}  // namespace Server
