// The move generator on rank histograms.
#include "moves.h"

#include <algorithm>

namespace tw::bot {

using rules::PlayKind;

namespace {

// Loops that run from kLowest to kBigJoker visit only the natural entries of a Counts. Entry 0,
// the wild cards, is always read or filled on its own.
constexpr int kLowest = rules::kLowestRank;
constexpr int kAce = rules::kAceRank;
constexpr int kTwo = rules::kTwoRank;
constexpr int kSmallJoker = rules::kSmallJokerRank;
constexpr int kBigJoker = rules::kBigJokerRank;

// On a free lead Beats accepts any non-pass, so the generators can send every candidate through
// here for both leads and follows.
void Push(std::vector<Move> &out, const Move &move, const Move &last) {
    if (Beats(move, last)) {
        out.push_back(move);
    }
}

// Chooses `need` natural cards outside [skipLow, skipHigh] into move.Take, at most `perRank` of
// a rank. Cheap: spare single cards first, high cards last; otherwise simply the lowest ranks.
bool Attach(const Counts &hand, int need, int perRank, int skipLow, int skipHigh, bool cheap,
            Move &move) {
    // Eligible ranks are natural ranks outside the skipped window that still have cards not
    // already in move.Take. Wild cards are never used as attachments.
    std::array<int, kCountsSize> order{};
    int ranks = 0;
    for (int rank = kLowest; rank <= kBigJoker; ++rank) {
        if ((rank < skipLow || rank > skipHigh) && hand[At(rank)] - move.Take[At(rank)] > 0) {
            order[At(ranks++)] = rank;
        }
    }
    // In cheap mode the cost ranks lone cards below cards from larger sets, and both below the Two
    // and the jokers. For example, take a 3 held once, a 9 held once and a 4 held twice, all below
    // the Two. Their costs are 3, 9 and 4+20=24, so two attachments take the 3 and the 9 and leave
    // the pair alone. Without cheap the cost is the rank itself, so the lowest ranks go first.
    const auto cost = [&](int rank) {
        if (!cheap) {
            return rank;
        }
        const int spare = hand[At(rank)] - move.Take[At(rank)];
        return rank + (spare >= 2 ? 20 : 0) + (rank >= kTwo ? 40 : 0);
    };
    std::stable_sort(order.begin(), order.begin() + ranks,
                     [&](int a, int b) { return cost(a) < cost(b); });
    // Each rank gives min(spare, perRank, need) cards. On failure move.Take is left partly filled,
    // so callers only ever pass a copy they can throw away.
    for (int k = 0; k < ranks && need > 0; ++k) {
        const int rank = order[At(k)];
        const int spare = hand[At(rank)] - move.Take[At(rank)];
        const int take = std::min({spare, perRank, need});
        move.Take[At(rank)] = static_cast<std::int8_t>(move.Take[At(rank)] + take);
        need -= take;
    }
    return need == 0;
}

// Runs of `group` cards a rank over `units` consecutive ranks, wild cards filling gaps.
bool Run(const Counts &hand, int group, int start, int units, Move &move) {
    // Each rank's Take is overwritten with up to `group` naturals, and entry 0 gets the shortfall.
    // For example, with group 2, units 3 and naturals 2, 1 and 0, Take becomes 2, 1, 0 plus 3 wild
    // cards. The call succeeds only if the hand holds 3 wild cards.
    int missing = 0;
    for (int rank = start; rank < start + units; ++rank) {
        const int have = std::min<int>(hand[At(rank)], group);
        move.Take[At(rank)] = static_cast<std::int8_t>(have);
        missing += group - have;
    }
    move.Take[0] = static_cast<std::int8_t>(missing);
    return missing <= hand[0];
}

void Runs(const Counts &hand, const Move &last, PlayKind kind, int group, int minUnits,
          std::vector<Move> &out) {
    // A follow must match the card count of the last play, so only the single length with
    // units*group == last.Cards is tried. The key is the top rank of the run.
    const bool follow = !last.IsPass();
    for (int units = minUnits; units * group <= rules::kMaxCards; ++units) {
        if (follow && units * group != last.Cards) {
            continue;
        }
        // Runs may not go past the Ace, so the Two and the jokers never appear in a straight or a
        // pair run.
        for (int start = kLowest; start + units - 1 <= kAce; ++start) {
            Move move{kind,
                      static_cast<std::int8_t>(units * group),
                      static_cast<std::int8_t>(start + units - 1),
                      {}};
            if (Run(hand, group, start, units, move)) {
                Push(out, move, last);
            }
        }
    }
}

void TriplesWithSingles(const Counts &hand, const Move &last, std::vector<Move> &out) {
    const bool follow = !last.IsPass();
    // Each unit is a triple plus one attached card, so 4 cards per unit. A lone triple may be as
    // high as the Two, but a run of triples must end by the Ace.
    for (int units = 1; units * 4 <= rules::kMaxCards; ++units) {
        if (follow && units * 4 != last.Cards) {
            continue;
        }
        const int top = units == 1 ? kTwo : kAce;
        for (int start = kLowest; start + units - 1 <= top; ++start) {
            Move run{PlayKind::TripleWithSingle,
                     static_cast<std::int8_t>(units * 4),
                     static_cast<std::int8_t>(start + units - 1),
                     {}};
            // Three wild cards and a single would be read as a bomb of the single's rank.
            if (!Run(hand, 3, start, units, run) || (units == 1 && run.Take[0] == 3)) {
                continue;
            }
            // A default Move is a pass, so it never equals a filled move and the cheap choice is
            // always tried. The lowest choice is dropped when it comes out the same.
            Move cheapest;
            for (bool cheap : {true, false}) {
                Move move = run;
                // If the cheap choice fails, the lowest choice draws on the same cards and fails
                // too, so breaking at once loses nothing.
                if (!Attach(hand, units, units, start, start + units - 1, cheap, move) ||
                    move == cheapest) {
                    break;
                }
                // Attached cards of one rank three times over may raise the key.
                for (int rank = kBigJoker; rank > move.Key; --rank) {
                    if (move.Take[At(rank)] >= 3) {
                        move.Key = static_cast<std::int8_t>(rank);
                        break;
                    }
                }
                Push(out, move, last);
                cheapest = move;
            }
        }
    }
}

void FoursWithTwo(const Counts &hand, const Move &last, std::vector<Move> &out) {
    for (int rank = kLowest; rank <= kTwo; ++rank) {
        Move four{PlayKind::FourWithTwo, 6, static_cast<std::int8_t>(rank), {}};
        // The four takes wild cards only where naturals are missing, and at least one natural card
        // is required. Its two attachments come from two different ranks.
        if (hand[At(rank)] == 0 || !Run(hand, 4, rank, 1, four)) {
            continue;
        }
        Move cheapest;
        for (bool cheap : {true, false}) {
            Move move = four;
            if (Attach(hand, 2, 1, rank, rank, cheap, move) && !(move == cheapest)) {
                Push(out, move, last);
                cheapest = move;
            }
        }
    }
}

void Bombs(const Counts &hand, const Move &last, const WildRules &wild, std::vector<Move> &out) {
    for (int rank = kLowest; rank <= kTwo; ++rank) {
        const int natural = hand[At(rank)];
        // A rank with n naturals needs 4-n wild cards.
        const int wildUsed = 4 - natural;
        if (natural == 0 || wildUsed > hand[0]) {
            continue;
        }
        Move move{PlayKind::HardBomb, 4, static_cast<std::int8_t>(rank), {}};
        move.Take[At(rank)] = static_cast<std::int8_t>(natural);
        move.Take[0] = static_cast<std::int8_t>(wildUsed);
        // A bomb whose wild cards number exactly wild.Count stays hard and is keyed at the higher
        // of its rank and the wild rank. With wild.Count 2, two naturals plus two wild cards make
        // a hard bomb, while three naturals plus one wild card make a soft bomb keyed at its own
        // rank.
        if (wildUsed > 0 && wildUsed != wild.Count) {
            move.Kind = PlayKind::SoftBomb;
        } else if (wildUsed > 0) {
            // A hard bomb with wild cards is read at the cards' own ranks.
            move.Key = static_cast<std::int8_t>(std::max(rank, wild.Rank));
        }
        Push(out, move, last);
    }
    // Four wild cards alone make a hard bomb at the wild rank only when the game has four wild
    // cards; otherwise they make the lowest soft bomb.
    if (hand[0] == 4) {
        Move move{wild.Count == 4 ? PlayKind::HardBomb : PlayKind::SoftBomb,
                  4,
                  static_cast<std::int8_t>(wild.Count == 4 ? wild.Rank : kLowest),
                  {}};
        move.Take[0] = 4;
        Push(out, move, last);
    }
    if (hand[At(kSmallJoker)] > 0 && hand[At(kBigJoker)] > 0) {
        Move rocket{PlayKind::Rocket, 2, static_cast<std::int8_t>(kBigJoker), {}};
        rocket.Take[At(kSmallJoker)] = 1;
        rocket.Take[At(kBigJoker)] = 1;
        Push(out, rocket, last);
        // The rocket with two attached cards is only offered on a lead. It attaches the two lowest
        // cards below the jokers.
        if (last.IsPass()) {
            Move withTwo = rocket;
            withTwo.Kind = PlayKind::RocketWithTwo;
            withTwo.Cards = 4;
            if (Attach(hand, 2, 1, kSmallJoker, kBigJoker, false, withTwo)) {
                Push(out, withTwo, last);
            }
        }
    }
}

void Singles(const Counts &hand, const Move &last, const WildRules &wild, std::vector<Move> &out) {
    // Jokers count here as singles.
    for (int rank = kLowest; rank <= kBigJoker; ++rank) {
        if (hand[At(rank)] > 0) {
            Move move{PlayKind::Single, 1, static_cast<std::int8_t>(rank), {}};
            move.Take[At(rank)] = 1;
            Push(out, move, last);
        }
    }
    // A wild card alone is read at its own rank.
    if (hand[0] > 0 && hand[At(wild.Rank)] == 0) {
        Move move{PlayKind::Single, 1, static_cast<std::int8_t>(wild.Rank), {}};
        move.Take[0] = 1;
        Push(out, move, last);
    }
}

void Pairs(const Counts &hand, const Move &last, const WildRules &wild, std::vector<Move> &out) {
    for (int rank = kLowest; rank <= kTwo; ++rank) {
        Move move{PlayKind::Pair, 2, static_cast<std::int8_t>(rank), {}};
        // A natural pair comes first; one natural card plus one wild card is used only when the
        // rank holds a single card.
        if (hand[At(rank)] >= 2) {
            move.Take[At(rank)] = 2;
        } else if (hand[At(rank)] == 1 && hand[0] >= 1) {
            move.Take[At(rank)] = 1;
            move.Take[0] = 1;
        } else {
            continue;
        }
        Push(out, move, last);
    }
    // When the hand holds naturals of the wild rank, the loop above has already offered that key.
    if (hand[0] >= 2 && hand[At(wild.Rank)] == 0) {
        Move move{PlayKind::Pair, 2, static_cast<std::int8_t>(wild.Rank), {}};
        move.Take[0] = 2;
        Push(out, move, last);
    }
}

// Three wild cards read as the wild rank with a natural pair: only ever a lead.
void TriplesWithPair(const Counts &hand, const WildRules &wild, std::vector<Move> &out) {
    if (hand[0] < 3) {
        return;
    }
    // These moves skip Push, because they are only generated for a lead and on a lead anything
    // beats.
    for (int rank = kLowest; rank <= kTwo; ++rank) {
        if (hand[At(rank)] >= 2) {
            Move move{PlayKind::TripleWithPair, 5, static_cast<std::int8_t>(wild.Rank), {}};
            move.Take[0] = 3;
            move.Take[At(rank)] = 2;
            out.push_back(move);
        }
    }
}

}  // namespace

bool IsBomb(PlayKind kind) {
    // RocketWithTwo is not a bomb here, so it can never interrupt another kind.
    return kind == PlayKind::SoftBomb || kind == PlayKind::HardBomb || kind == PlayKind::Rocket;
}

bool Beats(const Move &move, const Move &last) {
    if (last.IsPass()) {
        return !move.IsPass();
    }
    // Within one kind the sizes must match and the key must be higher. One rocket never beats
    // another.
    if (move.Kind == last.Kind) {
        if (move.Kind == PlayKind::Rocket || move.Kind == PlayKind::RocketWithTwo) {
            return false;
        }
        return move.Cards == last.Cards && move.Key > last.Key;
    }
    // A play of a different kind beats the last only if it is a bomb ranked above the last kind by
    // rules::KindNumber. Anything beats a RocketWithTwo. A pass never beats a real play.
    return IsBomb(move.Kind) && (rules::KindNumber(last.Kind) < rules::KindNumber(move.Kind) ||
                                 last.Kind == PlayKind::RocketWithTwo);
}

// The total includes entry 0, the wild cards.
int CardTotal(const Counts &hand) {
    int total = 0;
    for (const std::int8_t count : hand) {
        total += count;
    }
    return total;
}

// Precondition: the move's Take must come from this hand, since no count is checked here.
void Remove(Counts &hand, const Move &move) {
    for (std::size_t rank = 0; rank < hand.size(); ++rank) {
        hand[rank] = static_cast<std::int8_t>(hand[rank] - move.Take[rank]);
    }
}

void GenerateMoves(const Counts &hand, const Move &last, const WildRules &wild,
                   std::vector<Move> &out) {
    // The policy weighs only the first few beating moves of a kind. The ascending rank order of
    // each generator is what puts the cheapest first.
    out.clear();
    const bool lead = last.IsPass();
    const PlayKind kind = last.Kind;
    if (lead || kind == PlayKind::Single) {
        Singles(hand, last, wild, out);
    }
    if (lead || kind == PlayKind::Pair) {
        Pairs(hand, last, wild, out);
    }
    if (lead || kind == PlayKind::Straight) {
        Runs(hand, last, PlayKind::Straight, 1, 5, out);
    }
    if (lead || kind == PlayKind::PairRun) {
        Runs(hand, last, PlayKind::PairRun, 2, 2, out);
    }
    if (lead || kind == PlayKind::TripleWithSingle) {
        TriplesWithSingles(hand, last, out);
    }
    if (lead) {
        TriplesWithPair(hand, wild, out);
    }
    if (lead || kind == PlayKind::FourWithTwo) {
        FoursWithTwo(hand, last, out);
    }
    // Bombs are tried after every other kind, and they are tried for any last play; Push keeps
    // only those that beat it.
    Bombs(hand, last, wild, out);
}

}  // namespace tw::bot
