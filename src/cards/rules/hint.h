// The hint: candidate plays from the hand that could beat the play on the table, and the hand
// positions one press of the hint raises.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "card.h"
#include "reading.h"
#include "recognise.h"

namespace tw::rules {

// The search records at most 21 candidates; the rocket may follow as the 22nd.
inline constexpr int kMaxSearchHints = 21;
inline constexpr int kMaxHints = kMaxSearchHints + 1;

// Rows 0 .. count - 1 hold the candidates, laid out like readings.
struct HintTable {
    std::array<Reading, kMaxHints> rows{};
    std::int16_t count = 0;
};

// The play to beat is kindToBeat with ranksToBeat (its ranks as read, any order, one per card).
// A hand of more than kMaxCards cards or with more than four wild cards, or a play to beat of
// more than kMaxCards cards, gives no candidate. Cards that are neither natural nor wild, and
// natural cards outside ranks 3..17, are left out of the hand.
void BuildHints(PlayKind kindToBeat, std::span<const std::int16_t> ranksToBeat,
                std::span<const CardCode> hand, int wildRank, HintTable &table);

// One search of BuildHints.
struct HintShape {
    PlayKind kind;
    int count;        // cards in a candidate
    int group;        // cards of each rank in the run
    int attachWidth;  // 0: a bare run; 1: single cards attached up to count
    int units;        // ranks in the run
    int minStart;     // lowest start rank
    int topRank;      // highest rank the run may reach
};

// Appends candidates by ascending start; false when the table reached its limit (the whole
// search then stops). A histogram with a negative count or more than four wild cards gives
// nothing.
bool HintSearch(const HintShape &shape, const Histogram &hand, int wildRank, HintTable &table);

// The positions, in the hand, of the cards one press raises for a candidate.
struct HintPress {
    std::int16_t count = 0;
    std::array<std::uint8_t, kMaxCards> positions{};
};

// lastPlayCount: the number of cards of the play to beat, the size of every candidate of its
// own kind. Each rank of the candidate takes the leftmost natural card of that rank not yet
// raised, or else the leftmost wild card not yet raised.
HintPress CardsRaisedByHint(const Reading &candidate, int lastPlayCount,
                            std::span<const CardCode> hand);

}  // namespace tw::rules
