// The rank and the group arrangement of a row of hand cards.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "card.h"

namespace tw::rules {

// What an arrangement did: origin[k] is the position, before the arrangement, of the card that
// now stands at position k, so that the view can carry each card's raised state along with it.
struct Arrangement {
    bool ok = false;  // false when the row held more than kMaxCards cards; nothing was moved
    std::int16_t count = 0;
    std::array<std::uint8_t, kMaxCards> origin{};
};

// Highest key first: with wildApart the wild cards stand at the left, then jokers, 2, A ... 3.
Arrangement ArrangeByRank(std::span<CardCode> cards, bool wildApart);

// Largest groups first (with wildApart, wild cards first of all), each group from the highest rank.
Arrangement ArrangeByGroup(std::span<CardCode> cards, bool wildApart);

}  // namespace tw::rules
