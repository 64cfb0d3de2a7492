// Sets of ranks as bit masks (bit r for rank r), shared by recognition and the hint search.
#pragma once

#include <cstdint>

#include "card.h"

namespace tw::rules {

constexpr std::uint32_t RanksFromTo(int lowest, int highest) {
    return ((2U << highest) - 1) & ~((1U << lowest) - 1);
}

inline constexpr std::uint32_t kAllRanks = RanksFromTo(kLowestRank, kBigJokerRank);

// 3..2: the ranks a wild card may stand for, and the ranks of a bomb.
inline constexpr std::uint32_t kNaturalRanks = RanksFromTo(kLowestRank, kTwoRank);

// The starts s in firstStart..lastStart (within 3..17) whose ranks s .. s + units - 1 all lie
// in `usable`.
constexpr std::uint32_t RunStarts(std::uint32_t usable, int units, int firstStart, int lastStart) {
    if (units < 1 || firstStart > lastStart || firstStart < kLowestRank ||
        lastStart > kBigJokerRank) {
        return 0;
    }
    std::uint32_t starts = usable;
    for (int k = 1; k < units && starts != 0; ++k) {
        starts &= usable >> k;
    }
    return starts & RanksFromTo(firstStart, lastStart);
}

}  // namespace tw::rules
