// The kind mask bit of a play kind.
#include "reading.h"

namespace tw::rules {

KindMask KindBit(PlayKind kind) { return BitValue(KindNumber(kind) - 1); }

}  // namespace tw::rules
