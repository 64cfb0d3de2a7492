// A hand split into few plays: the plan the fast policy plays from.
#pragma once

#include <array>

#include "moves.h"

namespace tw::bot {

struct Plan {
    std::array<Move, rules::kMaxCards> Groups{};
    int Count = 0;
};

// Bombs and the rocket whole, straights where they save plays, runs of pairs and of triples,
// triples with the cheapest single cards, then pairs and singles; wild cards turn a triple into
// a bomb or a single into a pair. Every group is a play the hand can make.
Plan Decompose(const Counts &hand, const WildRules &wild);

// About how many plays the hand needs, without looking for straights: a quick measure for
// comparing the hands that different moves leave.
int QuickGroups(const Counts &hand);

}  // namespace tw::bot
