// Play kinds, kind masks and the 25-entry reading row shared by recognition, comparison and hints.
#pragma once

#include <array>
#include <cstdint>

#include "card.h"

namespace tw::rules {

enum class PlayKind : std::int16_t {
    None = 0,  // no play to beat: the player leads freely
    Single = 1,
    Pair = 2,
    Straight = 3,
    PairRun = 4,
    TripleWithSingle = 6,
    TripleWithPair = 7,
    FourWithTwo = 8,
    SoftBomb = 10,
    HardBomb = 11,
    Rocket = 12,
    RocketWithTwo = 13,
};

constexpr int KindNumber(PlayKind kind) {
    return static_cast<int>(kind);
}

// A set of kinds, bit (kind - 1) for each; Rocket and RocketWithTwo share bit 11.
using KindMask = std::uint16_t;

// The mask bit of a kind: bit (kind - 1), except that RocketWithTwo sets the Rocket's bit.
KindMask KindBit(PlayKind kind);

// Entry 0 the kind, 1..4 the ranks the wild cards stand for in order of use,
// 5..24 the ranks of the cards as read.
inline constexpr int kReadingEntries = 25;
inline constexpr int kFirstWildEntry = 1;
inline constexpr int kMaxWildCards = 4;
inline constexpr int kFirstRankEntry = 5;
using Reading = std::array<std::int16_t, kReadingEntries>;

constexpr PlayKind KindOf(const Reading &reading) {
    return static_cast<PlayKind>(reading[0]);
}

}  // namespace tw::rules
