// Card codes of the rules library for written cards, which have no suits: each card written
// takes the next free card of its rank, so that no two cards of a request are the same card.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "cards/rules/card.h"
#include "notation.h"

namespace tw::botprogram {

class CardCodes {
public:
    // wildRank 0: a game without wild cards. Of the wild rank, the first wildCount suits are the
    // wild cards, as the table server deals them.
    CardCodes(int wildRank, int wildCount);

    // The next free card of this rank and kind; a RequestError naming the field when the deck
    // has no more (a fifth 7, a second big joker, more wild cards than the game has).
    rules::CardCode Take(const WrittenCard &card, std::string_view field);
    std::vector<rules::CardCode> TakeAll(const std::vector<WrittenCard> &cards,
                                         std::string_view field);

    // Every wild card of the game.
    std::vector<rules::CardCode> WildCards() const;

private:
    int wildRank_ = 0;
    int wildCount_ = 0;
    std::array<int, rules::kBigJokerRank + 1> naturalTaken_{};
    int wildTaken_ = 0;
};

}  // namespace tw::botprogram
