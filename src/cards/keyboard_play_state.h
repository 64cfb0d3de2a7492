// What keyboard play remembers between keys: the cards the rank keys raised,
// so that Backspace can lower them again, the last first.
#pragma once

#include <cstdint>
#include <vector>

#include "cards/rules/card.h"

namespace tw::cards {

// A card raised by a rank key. The card, not its picture, is remembered: the
// sort button moves cards (and their raised state) between the pictures.
struct KeyRaisedCard {
    rules::CardCode Code = 0;
    // The game it was raised in, so that the same card dealt again in a later
    // game is not taken for it.
    std::int16_t Game = 0;
};

struct KeyboardPlayState {
    // The last raised on top. Only cards that are still raised are kept.
    std::vector<KeyRaisedCard> Raised;
};

}  // namespace tw::cards
