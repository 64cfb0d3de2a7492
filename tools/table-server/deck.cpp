// The seeded shuffle and the deal.
#include "deck.h"

#include <algorithm>

namespace tw::server {

// Every random value comes from `random` in a fixed order. First the 53 shuffle draws, then, with
// wild cards, the rank draw and three suit draws, and last the first seat. So the same draws give
// the same deal.
DealtCards DealGame(DealRandom &random, const DealRules &rules) {
    std::array<rules::CardCode, kDeckSize> deck{};
    for (int id = 0; id < kDeckSize; ++id) {
        deck[static_cast<std::size_t>(id)] = NaturalCard(id);
    }
    // Fisher-Yates from the top.
    for (std::uint32_t i = kDeckSize - 1; i > 0; --i) {
        std::swap(deck[i], deck[random.Draw(i + 1)]);
    }

    DealtCards dealt;
    if (rules.Wild) {
        // One of 13 ranks counted up from rules::kLowestRank. The clamp below turns a WildCount of
        // 0 into 1 and a WildCount of 9 into 4.
        const int wildRank = rules::kLowestRank + static_cast<int>(random.Draw(13));
        const int count = std::clamp(rules.WildCount, 1, 4);
        // The suits of the wild rank in drawn order; the first `count` are wild.
        std::array<int, 4> suits = {0, 1, 2, 3};
        for (std::uint32_t i = 3; i > 0; --i) {
            std::swap(suits[i], suits[random.Draw(i + 1)]);
        }
        for (int k = 0; k < count; ++k) {
            // The card id is the rank offset times four plus the suit. For example, the rank two
            // above the lowest (offset 2) in suit 3 is id 2 x 4 + 3 = 11.
            const int id = (wildRank - rules::kLowestRank) * 4 + suits[static_cast<std::size_t>(k)];
            for (auto &card : deck) {
                if (rules::CardIdOf(card) == id) {
                    card =
                        rules::MakeCard(id, 1, wildRank, 1 << suits[static_cast<std::size_t>(k)]);
                    dealt.WildCards.push_back(card);
                }
            }
        }
        dealt.WildCard = dealt.WildCards.front();
    }
    // Seat s takes deck positions 17s to 17s + 16, so the three hands use the first 51 cards and
    // the last three become the bottom.
    for (int seat = 0; seat < kSeats; ++seat) {
        const auto first = deck.begin() + seat * kHandSize;
        dealt.Hands[static_cast<std::size_t>(seat)].assign(first, first + kHandSize);
    }
    std::copy(deck.end() - kBottomSize, deck.end(), dealt.Bottom.begin());
    dealt.FirstSeat = static_cast<int>(random.Draw(kSeats));
    return dealt;
}

}  // namespace tw::server
