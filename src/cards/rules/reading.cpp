// The kind mask bit of a play kind.
#include "reading.h"

namespace tw::rules {

KindMask KindBit(PlayKind kind) {
    // The rocket with two shares the rocket's bit; a reading's entry 0 tells the two apart.
    if (kind == PlayKind::RocketWithTwo) {
        return BitValue(KindNumber(PlayKind::Rocket) - 1);
    }
    return BitValue(KindNumber(kind) - 1);
}

}  // namespace tw::rules
