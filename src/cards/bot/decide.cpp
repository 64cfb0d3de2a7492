// The play decision of the normal and hard levels: candidates weighed over deals of the unseen
// cards, by playouts or, once few cards are left, by exact search.
#include <algorithm>
#include <numeric>

#include "candidates.h"
#include "easy.h"
#include "effort.h"
#include "sampling.h"
#include "search.h"

namespace tw::bot {

namespace {

bool SameCards(const Move &a, const Move &b) {
    return a.Kind == b.Kind && a.Take == b.Take;
}

// Candidates in the order ties are broken and the list is cut: the policy's own play, then
// plays that leave the fewest groups, low ones first.
std::vector<int> PriorOrder(const std::vector<Candidate> &candidates, const Move &policyMove,
                            const Counts &hand, const WildRules &wild) {
    std::vector<int> cost(candidates.size());
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const Move &move = candidates[k].AsMove;
        Counts after = hand;
        Remove(after, move);
        cost[k] = Decompose(after, wild).Count * 32 + move.Key + (IsBomb(move.Kind) ? 24 : 0);
        if (SameCards(move, policyMove)) {
            cost[k] = -1000;
        }
    }
    std::vector<int> order(candidates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return cost[At(a)] < cost[At(b)]; });
    return order;
}

}  // namespace

Effort EffortOf(Level level) {
    switch (level) {
        case Level::Hard:
            return {200, 16, 800, 16, 30, 20000, 128};
        case Level::Normal:
            return {40, 8, 240, 10, 12, 4000, 48};
        case Level::Easy:
            break;
    }
    return {};
}

Play DecidePlay(const SeatView &view, Level level, std::uint32_t seed) {
    return RankPlays(view, level, seed).front();
}

std::vector<Play> RankPlays(const SeatView &view, Level level, std::uint32_t seed) {
    if (!IsConsistent(view) || view.Landlord < 0) {
        return {FallbackPlay(view)};
    }
    if (level == Level::Easy) {
        return {EasyPlay(view)};
    }
    std::vector<Candidate> candidates = LegalCandidates(view);
    if (candidates.empty()) {
        return {FallbackPlay(view)};
    }
    if (candidates.size() == 1) {
        return {candidates.front().Cards};
    }
    const Effort effort = EffortOf(level);
    const Knowledge known = KnowledgeOf(view);
    const Sampler sampler(view, known);
    Random random(DecisionSeed(seed, view.Seat, static_cast<int>(view.Plays.size())));
    Policy policy;

    // The policy reads only this seat's cards and the others' counts, which every deal shares.
    const OpenGame first = sampler.Draw(random);
    OpenGame probe = first;
    const Move policyMove = policy.Choose(probe);
    const std::vector<int> order = PriorOrder(candidates, policyMove, known.Own, known.Wild);
    std::vector<int> weighed;
    for (int index : order) {
        const bool pass = candidates[At(index)].AsMove.IsPass();
        if (static_cast<int>(weighed.size()) < effort.Candidates || pass) {
            weighed.push_back(index);
        }
    }

    std::vector<double> totals(weighed.size(), 0.0);
    EndgameSolver solver(effort.EndgameNodes);
    // Fewer candidates buy more deals: the playouts of a decision stay within the budget.
    const int samples = std::clamp(effort.Playouts / static_cast<int>(weighed.size()),
                                   effort.EndgameSamples, effort.Samples);
    for (int sample = 0; sample < samples; ++sample) {
        const OpenGame deal = sample == 0 ? first : sampler.Draw(random);
        const bool exact = SolveExactly(deal, effort, solver);
        if (exact && sample >= effort.EndgameSamples) {
            break;
        }
        solver.Forget();
        for (std::size_t k = 0; k < weighed.size(); ++k) {
            OpenGame game = deal;
            ApplyMove(game, candidates[At(weighed[k])].AsMove);
            if (exact) {
                const Solved solved = solver.Solve(game, view.Seat);
                if (solved != Solved::Unknown) {
                    totals[k] += solved == Solved::Win ? 1.0 : -1.0;
                    continue;
                }
            }
            PlayOut(game, policy);
            totals[k] += SideValue(game, view.Seat);
        }
    }
    // The weighed plays by their outcome (ties in the prior order), then the others in it.
    std::vector<std::size_t> byOutcome(weighed.size());
    std::iota(byOutcome.begin(), byOutcome.end(), std::size_t{0});
    std::stable_sort(byOutcome.begin(), byOutcome.end(),
                     [&totals](std::size_t a, std::size_t b) { return totals[a] > totals[b]; });
    std::vector<Play> ranked;
    ranked.reserve(candidates.size());
    std::vector<bool> taken(candidates.size(), false);
    for (std::size_t k : byOutcome) {
        ranked.push_back(candidates[At(weighed[k])].Cards);
        taken[At(weighed[k])] = true;
    }
    for (int index : order) {
        if (!taken[At(index)]) {
            ranked.push_back(candidates[At(index)].Cards);
        }
    }
    return ranked;
}

}  // namespace tw::bot
