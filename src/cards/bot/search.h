// Exact search of a small endgame on open hands.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rollout.h"

namespace tw::bot {

struct Effort;

enum class Solved { Win, Loss, Unknown };

// Whether the side of a seat wins with best play by every seat; Unknown once the search has
// visited more positions than its budget allows.
class EndgameSolver {
public:
    explicit EndgameSolver(int nodeBudget) : budget_(nodeBudget) {}
    Solved Solve(const OpenGame &game, int seat);
    // Forgets the positions solved so far (they belong to another deal).
    void Forget() { known_.clear(); }
    // Positions visited by every search so far.
    long Spent() const { return spent_; }

private:
    bool SideWins(const OpenGame &game, int depth);

    int budget_;
    int nodes_ = 0;
    long spent_ = 0;
    int seat_ = 0;
    bool aborted_ = false;
    std::unordered_map<std::uint64_t, bool> known_;
    std::vector<std::vector<Move>> moves_;
};

// Whether a decision weighs this deal by exact search: few enough cards are left in all hands,
// and the decision has not spent the search's budget for it (past it, playouts).
bool SolveExactly(const OpenGame &deal, const Effort &effort, const EndgameSolver &solver);

}  // namespace tw::bot
