// The split of a hand into few plays.
#include "plan.h"

#include <algorithm>

namespace tw::bot {

using rules::PlayKind;

namespace {

using rules::kAceRank;
using rules::kBigJokerRank;
using rules::kLowestRank;
using rules::kTwoRank;

// Plays for what is left once runs are out: triples take a single each.
int LoosePlays(const Counts &c) {
    // Ranks holding four cards and the wild cards at entry 0 are not counted. For example, a
    // triple, a pair and two singles come to 1 + 1 + max(0, 2-1) = 3 plays.
    int triples = 0;
    int pairs = 0;
    int singles = 0;
    for (int rank = kLowestRank; rank <= kBigJokerRank; ++rank) {
        triples += c[At(rank)] == 3;
        pairs += c[At(rank)] == 2;
        singles += c[At(rank)] == 1;
    }
    return triples + pairs + std::max(0, singles - triples);
}

// Cards starts at 0 and grows through Take, so a group's count always matches its Take.
Move Group(PlayKind kind, int key) {
    return Move{kind, 0, static_cast<std::int8_t>(key), {}};
}

// Cards move from the working histogram into the group one step at a time.
void Take(Counts &c, Move &group, int rank, int count) {
    c[At(rank)] = static_cast<std::int8_t>(c[At(rank)] - count);
    group.Take[At(rank)] = static_cast<std::int8_t>(group.Take[At(rank)] + count);
    group.Cards = static_cast<std::int8_t>(group.Cards + count);
}

// The straight that saves most plays, while one saves any.
void TakeStraights(Counts &c, Plan &plan) {
    // There are at most four rounds. Each round tries every start and every length of five or more
    // while cards are held. The gain is the number of plays before, minus one for the straight,
    // minus the loose plays after. For example, lone singles on five consecutive ranks give 5 - 1
    // - 0 = 4. Equal gains prefer the longer straight.
    for (int round = 0; round < 4; ++round) {
        const int before = LoosePlays(c);
        int bestGain = 0;
        int bestStart = 0;
        int bestLength = 0;
        for (int start = kLowestRank; start + 4 <= kAceRank; ++start) {
            Counts trial = c;
            int length = 0;
            while (start + length <= kAceRank && trial[At(start + length)] > 0) {
                --trial[At(start + length)];
                ++length;
                if (length >= 5) {
                    const int gain = before - 1 - LoosePlays(trial);
                    if (gain > bestGain || (gain == bestGain && gain > 0 && length > bestLength)) {
                        bestGain = gain;
                        bestStart = start;
                        bestLength = length;
                    }
                }
            }
        }
        if (bestGain <= 0) {
            return;
        }
        Move group = Group(PlayKind::Straight, bestStart + bestLength - 1);
        for (int rank = bestStart; rank < bestStart + bestLength; ++rank) {
            Take(c, group, rank, 1);
        }
        plan.Groups[At(plan.Count++)] = group;
    }
}

// Runs of `group` cards (exactly that many held) over at least minUnits ranks.
void TakeRuns(Counts &c, Plan &plan, int size, int minUnits, PlayKind kind) {
    // A rank holding more than `size` cards breaks the run, so a triple never feeds a pair run.
    // The jump of units-1 resumes the search past the run's end.
    for (int start = kLowestRank; start <= kAceRank; ++start) {
        int units = 0;
        while (start + units <= kAceRank && c[At(start + units)] == size) {
            ++units;
        }
        if (units >= minUnits) {
            Move group = Group(kind, start + units - 1);
            for (int rank = start; rank < start + units; ++rank) {
                Take(c, group, rank, size);
            }
            plan.Groups[At(plan.Count++)] = group;
            start += units - 1;
        }
    }
}

// This holds only while the group has no attachments yet, at 3 cards per unit.
int RunUnits(const Move &group) {
    return group.Cards / 3;
}

// The lowest single-card group, or else one card of the lowest pair group (its other card
// becomes a single group); false when there is neither.
bool TakeAttachment(Plan &plan, Move &triple) {
    // Singles are searched before pairs. Only natural groups at the Two or lower qualify, so
    // jokers and wild-card groups are never attached.
    for (PlayKind kind : {PlayKind::Single, PlayKind::Pair}) {
        int best = -1;
        for (int g = 0; g < plan.Count; ++g) {
            const Move &other = plan.Groups[At(g)];
            if (other.Kind == kind && other.Take[0] == 0 && other.Key <= kTwoRank &&
                (best < 0 || other.Key < plan.Groups[At(best)].Key)) {
                best = g;
            }
        }
        if (best < 0) {
            continue;
        }
        Move &source = plan.Groups[At(best)];
        const int rank = source.Key;
        ++triple.Take[At(rank)];
        ++triple.Cards;
        if (kind == PlayKind::Single) {
            // The last group fills the emptied slot. Singles always lie after the withTriples
            // boundary, so this swap never moves a triple group.
            source = plan.Groups[At(--plan.Count)];
        } else {
            source.Kind = PlayKind::Single;
            source.Cards = 1;
            source.Take[At(rank)] = 1;
        }
        return true;
    }
    return false;
}

void Add(Plan &plan, const Move &group) {
    plan.Groups[At(plan.Count++)] = group;
}

// Each rank of a triple group becomes a pair plus a single of its leftover cards. A plain triple
// of 3 gives a pair and one single.
void SplitTriple(Plan &plan, const Move &triple) {
    for (int rank = kLowestRank; rank <= kTwoRank; ++rank) {
        const int held = triple.Take[At(rank)];
        if (held == 0) {
            continue;
        }
        Move pair = Group(PlayKind::Pair, rank);
        pair.Take[At(rank)] = 2;
        pair.Cards = 2;
        Add(plan, pair);
        Move single = Group(PlayKind::Single, rank);
        single.Take[At(rank)] = static_cast<std::int8_t>(held - 2);
        single.Cards = static_cast<std::int8_t>(held - 2);
        if (single.Cards > 0) {
            Add(plan, single);
        }
    }
}

// One wild card is used per round. First choice is the highest plain triple, which becomes a bomb;
// second is the lowest natural single, which becomes a pair. Otherwise the wild cards form their
// own pair or single at the wild rank. For example, with two wild cards, a triple of 8s carrying a
// 3, and a single 5, the 8s become a bomb and the 3 goes back; the 3 then becomes a pair.
void UseWildCards(Counts &c, Plan &plan, const WildRules &wild) {
    while (c[0] > 0) {
        // A triple becomes a bomb; its attached single goes back to the singles.
        int triple = -1;
        int single = -1;
        for (int g = 0; g < plan.Count; ++g) {
            const Move &group = plan.Groups[At(g)];
            if (group.Kind == PlayKind::TripleWithSingle && group.Cards == 4 &&
                (triple < 0 || group.Key > plan.Groups[At(triple)].Key)) {
                triple = g;
            }
            if (group.Kind == PlayKind::Single && group.Take[0] == 0 && group.Key <= kTwoRank &&
                (single < 0 || group.Key < plan.Groups[At(single)].Key)) {
                single = g;
            }
        }
        if (triple >= 0) {
            Move &group = plan.Groups[At(triple)];
            const int rank = group.Key;
            for (int other = kLowestRank; other <= kBigJokerRank; ++other) {
                if (other != rank && group.Take[At(other)] > 0) {
                    Move loose = Group(PlayKind::Single, other);
                    loose.Take[At(other)] = 1;
                    loose.Cards = 1;
                    group.Take[At(other)] = 0;
                    Add(plan, loose);
                }
            }
            // A converted group is no longer a TripleWithSingle, so the next round picks a
            // different triple.
            group = Group(wild.Count == 1 ? PlayKind::HardBomb : PlayKind::SoftBomb,
                          wild.Count == 1 ? std::max(rank, wild.Rank) : rank);
            group.Take[At(rank)] = 3;
            group.Take[0] = 1;
            group.Cards = 4;
        } else if (single >= 0) {
            Move &group = plan.Groups[At(single)];
            group.Kind = PlayKind::Pair;
            group.Take[0] = 1;
            group.Cards = 2;
        } else {
            Move group = Group(c[0] >= 2 ? PlayKind::Pair : PlayKind::Single, wild.Rank);
            group.Take[0] = static_cast<std::int8_t>(std::min<int>(c[0], 2));
            group.Cards = group.Take[0];
            c[0] = static_cast<std::int8_t>(c[0] - group.Take[0]);
            Add(plan, group);
            // This case removes up to two wild cards by itself, so it skips the shared decrement.
            continue;
        }
        --c[0];
    }
}

}  // namespace

int QuickGroups(const Counts &hand) {
    Counts rest = hand;
    int groups = 0;
    // Natural fours up to the Two and the rocket are each counted as one play and then removed
    // before the loose plays are counted.
    for (int rank = kLowestRank; rank <= kTwoRank; ++rank) {
        if (rest[At(rank)] == 4) {
            rest[At(rank)] = 0;
            ++groups;
        }
    }
    if (rest[At(rules::kSmallJokerRank)] > 0 && rest[At(kBigJokerRank)] > 0) {
        rest[At(rules::kSmallJokerRank)] = 0;
        rest[At(kBigJokerRank)] = 0;
        ++groups;
    }
    int singles = 0;
    for (int rank = kLowestRank; rank <= kBigJokerRank; ++rank) {
        singles += rest[At(rank)] == 1;
    }
    // Wild cards pair singles at no cost; the ones left over make a play of their own.
    return groups + LoosePlays(rest) + (rest[0] > singles ? 1 : 0);
}

Plan Decompose(const Counts &hand, const WildRules &wild) {
    Plan plan;
    Counts c = hand;
    // The rocket and the natural fours are set aside first, so the straights and runs below never
    // break them up.
    if (c[At(rules::kSmallJokerRank)] > 0 && c[At(kBigJokerRank)] > 0) {
        Move rocket = Group(PlayKind::Rocket, kBigJokerRank);
        Take(c, rocket, rules::kSmallJokerRank, 1);
        Take(c, rocket, kBigJokerRank, 1);
        Add(plan, rocket);
    }
    for (int rank = kLowestRank; rank <= kTwoRank; ++rank) {
        if (c[At(rank)] == 4) {
            Move bomb = Group(PlayKind::HardBomb, rank);
            Take(c, bomb, rank, 4);
            Add(plan, bomb);
        }
    }
    TakeStraights(c, plan);
    TakeRuns(c, plan, 2, 3, PlayKind::PairRun);
    TakeRuns(c, plan, 3, 2, PlayKind::TripleWithSingle);
    for (int rank = kLowestRank; rank <= kTwoRank; ++rank) {
        if (c[At(rank)] == 3) {
            Move triple = Group(PlayKind::TripleWithSingle, rank);
            Take(c, triple, rank, 3);
            Add(plan, triple);
        }
    }
    // Groups up to this index are the rocket, bombs, straights, runs and triples. The pairs and
    // singles that follow are what the attachments are drawn from.
    const int withTriples = plan.Count;
    for (int rank = kLowestRank; rank <= kBigJokerRank; ++rank) {
        const int held = c[At(rank)];
        if (held == 1 || held == 2) {
            Move group = Group(held == 1 ? PlayKind::Single : PlayKind::Pair, rank);
            Take(c, group, rank, held);
            Add(plan, group);
        }
    }
    // Triples (and runs of them) take their single cards now; a triple that finds none is
    // played as a pair and a single.
    for (int g = 0; g < withTriples; ++g) {
        Move &group = plan.Groups[At(g)];
        if (group.Kind != PlayKind::TripleWithSingle) {
            continue;
        }
        // The attachments go into a copy, so an incomplete run can be undone from the untouched
        // group.
        Move triple = group;
        const int units = RunUnits(triple);
        bool complete = true;
        for (int k = 0; k < units && complete; ++k) {
            complete = TakeAttachment(plan, triple);
        }
        if (complete) {
            plan.Groups[At(g)] = triple;
            continue;
        }
        // Cards taken for an incomplete run of triples go back as single groups.
        for (int rank = kLowestRank; rank <= kBigJokerRank; ++rank) {
            for (int k = group.Take[At(rank)]; k < triple.Take[At(rank)]; ++k) {
                Move loose = Group(PlayKind::Single, rank);
                loose.Take[At(rank)] = 1;
                loose.Cards = 1;
                Add(plan, loose);
            }
        }
        const Move bare = group;
        // The group swapped in from the end of the plan lands in slot g. Stepping g back makes the
        // loop check that slot again.
        plan.Groups[At(g)] = plan.Groups[At(--plan.Count)];
        SplitTriple(plan, bare);
        --g;
    }
    // Wild cards are placed last, once the singles and attachments are settled.
    UseWildCards(c, plan, wild);
    return plan;
}

}  // namespace tw::bot
