// The easy level: hand-strength thresholds for the landlord stage, the lowest group to lead and
// the first hint to follow.
#pragma once

#include "bot.h"

namespace tw::bot {

bool EasyCall(const SeatView &view);
int EasyBid(const SeatView &view);
bool EasyKick(const SeatView &view);
Play EasyPlay(const SeatView &view);

// What a seat does when nothing better comes to mind: pass when it may, else its lowest card.
Play FallbackPlay(const SeatView &view);

// The highest bid so far in the landlord stage.
int HighestBid(const SeatView &view);

}  // namespace tw::bot
