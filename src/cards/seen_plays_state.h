// What the local seat has seen of the current game, kept in the form the
// bots' decisions read: every play and pass in order, and the bottom cards.
#pragma once

#include <vector>

#include "cards/bot/bot.h"
#include "cards/rules/card.h"

namespace tw::cards {

struct SeenPlaysState {
    // By table position: 0 the local seat, then (v + 2) mod 3 plays after v.
    std::vector<bot::Turn> Turns;
    std::vector<rules::CardCode> Bottom;
};

}  // namespace tw::cards
