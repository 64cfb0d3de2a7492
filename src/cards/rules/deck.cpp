// The deck's cards by id and the seeded draws.
#include "deck.h"

namespace tw::rules {

CardCode NaturalCard(int cardId) {
    if (cardId == 52) {
        return MakeCard(cardId, 0, kSmallJokerRank, 1);
    }
    if (cardId == 53) {
        return MakeCard(cardId, 0, kBigJokerRank, 1);
    }
    return MakeCard(cardId, 0, kLowestRank + cardId / 4, 1 << (cardId % 4));
}

std::uint32_t SeededDraw::Draw(std::uint32_t bound) {
    if (bound <= 1) {
        return 0;
    }
    // Reject the top partial block of the 32-bit range so that every value is
    // equally likely.
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % bound);
    std::uint32_t value = 0;
    do {
        value = static_cast<std::uint32_t>(engine_());
    } while (value >= limit);
    return value % bound;
}

}  // namespace tw::rules
