// The number of heap allocations the process has made, to show that timed calls make none.
#pragma once

#include <cstddef>

namespace tw::bench {

std::size_t AllocationCount();

}  // namespace tw::bench
