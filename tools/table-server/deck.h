// The 54-card deck, the seeded shuffle and the deal of one game.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "cards/rules/card.h"

namespace tw::server {

inline constexpr int kSeats = 3;
inline constexpr int kDeckSize = 54;
inline constexpr int kHandSize = 17;
inline constexpr int kBottomSize = 3;

// Draws for the deal. std::mt19937 yields the same numbers on every
// platform; the distributions of <random> do not, so the draw is our own.
class DealRandom {
public:
    explicit DealRandom(std::uint32_t seed) : engine_(seed) {}
    // A number in 0 .. bound - 1 (bound >= 1), without modulo bias.
    std::uint32_t Draw(std::uint32_t bound);

private:
    std::mt19937 engine_;
};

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

// Card ids 0..51 are 3..2 in four suits (id / 4 the rank step, id % 4 the
// suit), 52 the small joker and 53 the big joker.
rules::CardCode NaturalCard(int cardId);

// Shuffles a fresh deck with the draws and deals it; the wild rank, its wild
// cards and the first seat come from the same draws.
DealtCards DealGame(DealRandom &random, const DealRules &rules);

}  // namespace tw::server
