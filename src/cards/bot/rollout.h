// The play phase on open hands: the fast policy every seat follows in a playout, and the
// playout itself with the table's doublings.
#pragma once

#include <array>
#include <vector>

#include "bot.h"
#include "moves.h"
#include "plan.h"

namespace tw::bot {

struct OpenGame {
    std::array<Counts, 3> Hands{};
    WildRules Wild;
    int Landlord = 0;
    int ToAct = 0;
    Move Last;  // a pass: the seat to act leads freely
    int LastSeat = -1;
    std::array<int, 3> PlaysMade{};
    int Doublings = 0;  // bombs and the rocket played so far in this playout, as powers of two
};

bool SameSide(const OpenGame &game, int a, int b);

// Applies a move (a pass included) of the seat to act and hands the turn on.
void ApplyMove(OpenGame &game, const Move &move);

// The seat that went out, or -1 while the game runs.
int Winner(const OpenGame &game);

// The doublings a bomb of this kind adds.
int BombDoublings(rules::PlayKind kind, const WildRules &wild);

// For `seat`, once the game is over: +/- the stake as a power of two of the doublings the
// playout added (bombs, rocket, a sweep), capped so that one wild playout cannot outweigh many.
double SideValue(const OpenGame &game, int seat);

// The policy: each seat plays from its plan (lowest groups first, the whole hand when it can),
// farmers leave a partner's play standing and feed a partner about to go out, and anyone
// blocks or bombs an opponent that is about to go out. Reads only the acting seat's cards and
// the others' card counts.
class Policy {
public:
    Move Choose(const OpenGame &game);

private:
    const Plan &PlanOf(const OpenGame &game, int seat);
    Move Lead(const OpenGame &game);
    Move Follow(const OpenGame &game);
    // The beating move (bombs or not) that leaves the fewest groups; groupsLeft gets their
    // number.
    Move CheapestBeating(const OpenGame &game, bool bombs, int &groupsLeft);

    std::array<Counts, 3> planned_{};
    std::array<bool, 3> valid_{};
    std::array<Plan, 3> plans_{};
    std::vector<Move> moves_;
};

// Plays the game to its end with the policy for every seat.
void PlayOut(OpenGame &game, Policy &policy);

}  // namespace tw::bot
