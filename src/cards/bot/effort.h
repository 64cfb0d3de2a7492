// How much work each level puts into a decision. Counts, never clocks, so that a decision
// depends only on the view and the seed.
#pragma once

#include "bot.h"

namespace tw::bot {

struct Effort {
    int Samples = 0;         // deals of the unseen cards per play decision
    int Candidates = 0;      // plays weighed in full (the policy's own and the pass always are)
    int Playouts = 0;        // deals times candidates, at most, per play decision
    int EndgameCards = 0;    // cards left in all hands at which the exact search takes over
    int EndgameSamples = 0;  // deals weighed once the exact search has taken over
    int EndgameNodes = 0;    // positions one exact search may visit
    int StageSamples = 0;    // deals played out for a call, bid or kick
};

Effort EffortOf(Level level);

}  // namespace tw::bot
