// How likely a seat's side is to win after a play: the decisions' own deals and playouts,
// counted as wins and losses rather than weighed by the stake.
#include <algorithm>

#include "cards/rules/compare.h"
#include "effort.h"
#include "sampling.h"
#include "search.h"

namespace tw::bot {

namespace {

// The play as the searches see it; nothing when its cards are not in the hand.
std::optional<Move> MoveOf(const SeatView &view, const Play &play) {
    // A default Move is the searches' pass, so a pass returns it at once with no cards and no
    // check against the hand.
    Move move;
    if (play.IsPass()) {
        return move;
    }
    // Every card needs its rank beside it for the comparison key, and a play of more than twenty
    // cards is refused, which also keeps the count within the int8 field.
    if (play.Cards.size() != play.Ranks.size() || play.Cards.size() > 20) {
        return std::nullopt;
    }
    move.Kind = play.Kind;
    move.Cards = static_cast<std::int8_t>(play.Cards.size());
    move.Key = static_cast<std::int8_t>(rules::ComparisonKey(play.Kind, play.Ranks));
    const Counts own = CountsOf(view.Hand);
    // Tallies each card into Take by its count index and refuses the play as soon as one index
    // asks for more copies than the hand holds; for example, two cards of an index the hand holds
    // once fail on the second.
    for (rules::CardCode card : play.Cards) {
        const int index = CountIndex(card);
        if (index < 0 || index >= kCountsSize) {
            return std::nullopt;
        }
        ++move.Take[At(index)];
        if (move.Take[At(index)] > own[At(index)]) {
            return std::nullopt;
        }
    }
    return move;
}

}  // namespace

std::vector<double> WinChances(const SeatView &view, const std::vector<Play> &plays, Level level,
                               std::uint32_t seed) {
    // An empty result means no chances at all: Easy level, no plays, a view that does not add up,
    // or no landlord yet.
    if (level == Level::Easy || plays.empty() || !IsConsistent(view) || view.Landlord < 0) {
        return {};
    }
    const PlayToBeat toBeat = PlayToBeatOf(view);
    std::vector<Move> moves;
    for (const Play &play : plays) {
        const std::optional<Move> move = MoveOf(view, play);
        // One unreadable play, or a pass when there is nothing to beat, empties the whole answer,
        // so the result is either empty or holds one chance per play in the caller's order.
        if (!move || (move->IsPass() && toBeat.Kind == rules::PlayKind::None)) {
            return {};
        }
        moves.push_back(*move);
    }
    const Effort effort = EffortOf(level);
    const Knowledge known = KnowledgeOf(view);
    const Sampler sampler(view, known);
    // The random stream is drawn only from the caller's seed, the seat and the number of plays
    // made so far.
    Random random(DecisionSeed(seed, view.Seat, static_cast<int>(view.Plays.size())));
    Policy policy;
    EndgameSolver solver(effort.EndgameNodes);
    // The playout budget is shared among the plays and then held between EndgameSamples and
    // Samples; for example, 600 playouts over 4 plays gives 150, which a Samples of 100 lowers to
    // 100.
    const int samples = std::clamp(effort.Playouts / static_cast<int>(moves.size()),
                                   effort.EndgameSamples, effort.Samples);
    std::vector<int> wins(moves.size(), 0);
    int dealt = 0;
    for (; dealt < samples; ++dealt) {
        const OpenGame deal = sampler.Draw(random);
        const bool exact = SolveExactly(deal, effort, solver);
        // Once at least EndgameSamples deals have been scored, the first deal that can be solved
        // exactly ends the loop unscored, so dealt counts only the deals that were scored.
        if (exact && dealt >= effort.EndgameSamples) {
            break;
        }
        solver.Forget();
        for (std::size_t k = 0; k < moves.size(); ++k) {
            // Each play starts from its own copy of the same deal, so all plays are judged on
            // identical cards.
            OpenGame game = deal;
            ApplyMove(game, moves[k]);
            if (exact) {
                const Solved solved = solver.Solve(game, view.Seat);
                // An exact verdict counts as one win or none; when the solver returns Unknown, the
                // play falls back to a playout as on an inexact deal.
                if (solved != Solved::Unknown) {
                    wins[k] += solved == Solved::Win ? 1 : 0;
                    continue;
                }
            }
            PlayOut(game, policy);
            const int winner = Winner(game);
            // A playout with no winner counts as a loss, and a win by any seat on this seat's side
            // counts as a win.
            wins[k] += winner >= 0 && SameSide(game, view.Seat, winner) ? 1 : 0;
        }
    }
    std::vector<double> chances;
    chances.reserve(moves.size());
    for (int won : wins) {
        // Each chance is wins over deals scored; for example, 37 wins over 50 deals gives 0.74,
        // and with no deals scored every play gets 0.
        chances.push_back(dealt == 0 ? 0.0 : static_cast<double>(won) / dealt);
    }
    return chances;
}

}  // namespace tw::bot
