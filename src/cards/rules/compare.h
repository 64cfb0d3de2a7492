// Whether a reading beats the play on the table.
#pragma once

#include <cstdint>
#include <span>

#include "reading.h"

namespace tw::rules {

// The rank a play of this kind is compared by, from its ranks in any order: for kinds 6 and 7
// the highest rank held three times, for kinds 8 and 9 four times (the highest rank when none
// is), for the other kinds the highest rank. 0 for an empty list.
std::int16_t ComparisonKey(PlayKind kind, std::span<const std::int16_t> ranks);

// Whether the play being judged (playRanks of playKind) beats lastRanks of lastKind, the play
// on the table. Ranks are as read (wild cards replaced by what they stand for), in any order.
bool BeatsPlay(std::span<const std::int16_t> playRanks, PlayKind playKind,
               std::span<const std::int16_t> lastRanks, PlayKind lastKind);

// A reading may be sent on a free lead, or when it beats the play on the table.
bool IsLegalReading(std::span<const std::int16_t> playRanks, PlayKind playKind,
                    std::span<const std::int16_t> lastRanks, PlayKind lastKind);

}  // namespace tw::rules
