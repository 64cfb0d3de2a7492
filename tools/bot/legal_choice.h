// The answer to a play request that lists the caller's legal plays: always one of them.
#pragma once

#include <optional>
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

// The entry of `legal` to play when the rest of the request cannot be read as a game by our
// rules (the caller's counts, turns or rules differ from ours): the caller still says what may
// be played, and one of its entries is the answer. The longest play that is no bomb (lowest
// first), else the pass, else the lowest bomb; entries we cannot read come last. Nothing when
// the request lists no legal play.
std::optional<std::string> ChooseLegalUnseen(const JsonFields &fields);

}  // namespace tw::botprogram
