// A written play as the rules library reads it: its kind, its cards in reading order and the
// rank each is read as.
#pragma once

#include <optional>
#include <vector>

#include "cards/bot/bot.h"
#include "notation.h"

namespace tw::botprogram {

// The play these cards make when each is read as written (a natural card at its own rank, a wild
// card at its reading), against the play to beat (kind None: a free lead). Nothing when the
// rules read them as no play that way, or the play does not beat the one to beat. `cards` holds
// the card code of each written card, in the same order.
std::optional<bot::Play> ReadPlay(const std::vector<rules::CardCode> &cards,
                                  const std::vector<WrittenCard> &written,
                                  const bot::PlayToBeat &toBeat, int wildRank, int wildCount);

// Whether a play reads as a bomb or the rocket by our rules.
bool IsBombKind(rules::PlayKind kind);

}  // namespace tw::botprogram
