// The 54-card deck, the seeded shuffle and the deal of one game.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cards/rules/card.h"
#include "cards/rules/deck.h"

namespace tw::server {

inline constexpr int kSeats = 3;
inline constexpr int kDeckSize = 54;
inline constexpr int kHandSize = 17;
inline constexpr int kBottomSize = 3;

// Draws for the deal.
using DealRandom = rules::SeededDraw;

struct DealRules {
    bool Wild = true;
    int WildCount = 4;  // 1..4 when Wild
};

struct DealtCards {
    std::array<std::vector<rules::CardCode>, kSeats> Hands;
    std::array<rules::CardCode, kBottomSize> Bottom{};
    rules::CardCode WildCard = 0;  // 0 without wild cards
    std::vector<rules::CardCode> WildCards;
    int FirstSeat = 0;  // the seat asked first in the landlord stage
};

using rules::NaturalCard;

// Shuffles a fresh deck with the draws and deals it; the wild rank, its wild
// cards and the first seat come from the same draws.
DealtCards DealGame(DealRandom &random, const DealRules &rules);

}  // namespace tw::server
