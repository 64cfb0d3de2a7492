// Recognition of a selection of cards: the kinds it forms and every reading of its wild cards.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "card.h"
#include "reading.h"

namespace tw::rules {

inline constexpr int kMaxReadings = 10;

// Rows 0 .. count - 1 hold the readings; a row is cleared before it is written.
struct ReadingTable {
    std::array<Reading, kMaxReadings> rows{};
    std::int16_t count = 0;
};

// Entry 0 the number of wild cards, entry r (3..17) the number of natural cards of rank r.
inline constexpr int kHistogramSize = 18;
using Histogram = std::array<std::int16_t, kHistogramSize>;

struct RecogniseContext {
    PlayKind kindToBeat = PlayKind::None;  // None when the player leads freely
    int wildCardCount = 0;                 // wild cards in this game, 0..4
    int wildRank = 0;                      // the natural rank of this game's wild cards
};

// cards: the selection, natural cards first and then wild cards, each group in hand order.
// Returns the kinds found (0: no play) and fills the table. A selection of 0 or more than
// kMaxCards cards, with more than four wild cards, with a rank outside 3..17 or with a card
// that is neither natural nor wild is no play.
KindMask RecognisePlay(const RecogniseContext &context, std::span<const CardCode> cards,
                       ReadingTable &table);

// One run shape of the general search.
struct RunShape {
    PlayKind kind;
    int group;        // cards of each rank in the run
    int attachWidth;  // 0: a bare run; 1: single cards attached
    int units;        // ranks in the run
    int topRank;      // highest rank the run may reach
};

// Appends one reading per start rank that works, ascending; false when none was appended or
// when the table became full (the caller then leaves the kind out of the mask). A histogram
// with a negative count or more than four wild cards gives nothing.
bool SearchRuns(const RunShape &shape, const Histogram &histogram, ReadingTable &table);

}  // namespace tw::rules
