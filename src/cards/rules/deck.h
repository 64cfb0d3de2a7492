// The 54-card deck's cards by id, and the seeded draws that deals shuffle it with.
#pragma once

#include <cstdint>
#include <random>

#include "card.h"

namespace tw::rules {

// Card ids 0..51 are 3..2 in four suits (id / 4 the rank step, id % 4 the
// suit), 52 the small joker and 53 the big joker.
CardCode NaturalCard(int cardId);

// Seeded draws. std::mt19937 yields the same numbers on every platform; the
// distributions of <random> do not, so the draw is our own.
class SeededDraw {
public:
    explicit SeededDraw(std::uint32_t seed) : engine_(seed) {}
    // A number in 0 .. bound - 1 (bound >= 1), without modulo bias.
    std::uint32_t Draw(std::uint32_t bound);

private:
    std::mt19937 engine_;
};

}  // namespace tw::rules
