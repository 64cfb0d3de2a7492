// Whether a reading beats the play on the table.
#pragma once

#include <cstdint>
#include <span>

#include "reading.h"

namespace tw::rules {

// The rank a play of this kind is compared by; ranks must be sorted highest first.
// 0 for an empty list.
std::int16_t ComparisonKey(PlayKind kind, std::span<const std::int16_t> sortedRanks);

// myRanks and lastRanks are the ranks as read (wild cards replaced by what they stand for);
// both are sorted highest first in place as a side effect.
bool BeatsPlay(std::span<std::int16_t> myRanks, PlayKind myKind, std::span<std::int16_t> lastRanks,
               PlayKind lastKind);

// A reading may be sent on a free lead, or when it beats the play on the table.
bool IsLegalReading(std::span<std::int16_t> myRanks, PlayKind myKind,
                    std::span<std::int16_t> lastRanks, PlayKind lastKind);

}  // namespace tw::rules
