// The tests' clock: the program's virtual clock, which moves only when a
// test advances it.
#pragma once

#include "platform/virtual_clock.h"

namespace tw::fakes {

using platform::Milliseconds;
using FakeClock = platform::VirtualClock;

}  // namespace tw::fakes
