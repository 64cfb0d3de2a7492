// What the card counter remembers: the user's switch and the count of the
// current game.
#pragma once

#include "cards/card_counter.h"

namespace tw::cards {

struct CardCounterState {
    // The user's switch in the settings dialog, kept in the settings file.
    bool On = false;
    // Counted whether the panel shows or not, so that switching it on in the
    // middle of a game shows the right figures at once.
    CardCounter Count;
};

}  // namespace tw::cards
