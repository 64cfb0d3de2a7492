// The plays a seat may make now, each as cards with readings and as a move for the searches.
#pragma once

#include <optional>
#include <vector>

#include "bot.h"
#include "moves.h"

namespace tw::bot {

struct Candidate {
    Play Cards;
    Move AsMove;
};

// The cards of the hand that make the move, read by the rules library against the play to
// beat and checked as the referee checks a claim; nothing when the rules read them otherwise.
std::optional<Candidate> Realise(const SeatView &view, const PlayToBeat &toBeat, const Move &move);

// The pass first where a pass is allowed, then every generated move the rules accept.
std::vector<Candidate> LegalCandidates(const SeatView &view);

}  // namespace tw::bot
