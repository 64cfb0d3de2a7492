// Which selected card fills each position of a reading, and the wild-card records of a play.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "card.h"
#include "reading.h"

namespace tw::rules {

enum class PlayCardsStatus : std::uint8_t {
    Ok,
    NoCards,             // an empty selection
    TooManyCards,        // more than kMaxCards selected cards
    CardMissing,         // a position found neither a card of its rank nor a wild card
    TooManyWildCards,    // more than four wild cards would be used
    WildReadingOffScale  // a wild card would stand for a rank outside 3..15
};

// A wild card as it travels in a play: [reading rank * 16 + SuitBit] [own Rank] [WildFlag]
// [CardId].
using WildRecord = std::array<std::uint8_t, 4>;

struct PlayCards {
    PlayCardsStatus status = PlayCardsStatus::NoCards;
    std::int16_t kind = 0;                           // entry 0 of the reading
    std::int16_t count = 0;                          // n: positions 0 .. n - 1
    std::int16_t wildCount = 0;                      // w: wild records 0 .. w - 1
    std::array<std::uint8_t, kMaxCards> cardIds{};   // the CardId used at each position
    std::array<std::uint8_t, kMaxCards> selected{};  // the selection index used at each position
    std::array<WildRecord, kMaxWildCards> wildRecords{};
};

// selected: the selection the reading was made from, in selection order. Position p takes the
// first unused selected card whose own rank is entry 5 + p of the reading, or else the next
// unused wild card; a wild card used either way gets the next wild record.
PlayCards AssignPlayCards(const Reading &reading, std::span<const CardCode> selected);

}  // namespace tw::rules
