// The answer to a play request that lists the caller's legal plays: always one of them.
#pragma once

#include <string>
#include <vector>

#include "cards/bot/bot.h"
#include "request.h"

namespace tw::botprogram {

// The entry of `legal` (as the caller wrote it) that the seat plays, given the bot's own
// decision. The decision when it is listed; else, since the caller's rules differ from ours,
// the closest entry: one that goes out, one of the decision's kind and size, the pass, then the
// lowest play that is no bomb. Throws a RequestError for an entry the hand cannot play.
std::string ChooseLegal(const bot::SeatView &view, const bot::Play &decided,
                        const std::vector<std::string> &legal, const GameFields &game);

}  // namespace tw::botprogram
