// The endgame search: alpha-beta on won or lost, with a table of positions already solved.
#include "search.h"

#include <algorithm>

#include "effort.h"

namespace tw::bot {

namespace {

// Each play takes a card and at most two passes follow it: 60 cards need fewer plies than this.
constexpr std::size_t kMaxDepth = 192;

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001B3ull;
}

std::uint64_t PositionKey(const OpenGame &game) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const Counts &hand : game.Hands) {
        std::uint64_t packed = 0;
        for (std::int8_t count : hand) {
            packed = packed * 5 + static_cast<std::uint64_t>(count);
        }
        hash = Mix(hash, packed);
    }
    hash = Mix(hash, static_cast<std::uint64_t>(rules::KindNumber(game.Last.Kind)));
    hash = Mix(hash, static_cast<std::uint64_t>(game.Last.Cards) * 64 +
                         static_cast<std::uint64_t>(game.Last.Key));
    hash = Mix(hash, static_cast<std::uint64_t>(game.ToAct * 4 + game.LastSeat + 1));
    return hash;
}

}  // namespace

Solved EndgameSolver::Solve(const OpenGame &game, int seat) {
    nodes_ = 0;
    aborted_ = false;
    if (seat_ != seat) {
        known_.clear();
        seat_ = seat;
    }
    const bool wins = SideWins(game, 0);
    if (aborted_) {
        return Solved::Unknown;
    }
    return wins ? Solved::Win : Solved::Loss;
}

bool EndgameSolver::SideWins(const OpenGame &game, int depth) {
    const int winner = Winner(game);
    if (winner >= 0) {
        return SameSide(game, seat_, winner);
    }
    const std::uint64_t key = PositionKey(game);
    if (const auto found = known_.find(key); found != known_.end()) {
        return found->second;
    }
    ++spent_;
    if (++nodes_ > budget_) {
        aborted_ = true;
        return false;
    }
    // The move lists of every depth are made up front: a list must not move while a deeper
    // call is filling its own.
    if (moves_.size() < kMaxDepth) {
        moves_.resize(kMaxDepth);
    }
    if (static_cast<std::size_t>(depth) >= kMaxDepth) {
        aborted_ = true;
        return false;
    }
    std::vector<Move> &moves = moves_[static_cast<std::size_t>(depth)];
    GenerateMoves(game.Hands[static_cast<std::size_t>(game.ToAct)], game.Last, game.Wild, moves);
    // Bigger plays first: the move that empties a hand ends the search soonest.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move &a, const Move &b) { return a.Cards > b.Cards; });
    if (!game.Last.IsPass()) {
        moves.push_back(Move{});
    }
    const bool ours = SameSide(game, seat_, game.ToAct);
    bool result = !ours;
    for (std::size_t k = 0; k < moves.size() && !aborted_; ++k) {
        OpenGame child = game;
        ApplyMove(child, moves[k]);
        const bool wins = SideWins(child, depth + 1);
        if (wins == ours) {
            result = ours;
            break;
        }
    }
    if (!aborted_) {
        known_[key] = result;
    }
    return result;
}

bool SolveExactly(const OpenGame &deal, const Effort &effort, const EndgameSolver &solver) {
    int cardsLeft = 0;
    for (const Counts &hand : deal.Hands) {
        cardsLeft += CardTotal(hand);
    }
    return cardsLeft <= effort.EndgameCards &&
           solver.Spent() < static_cast<long>(effort.EndgameNodes) * 2;
}

}  // namespace tw::bot
