// The hint search as it stood before it was tuned for speed: the reference that the library's
// search must agree with, row for row, on every hand.
#include "hint_reference.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "cards/rules/rank_masks.h"

namespace tw::rules::reference {
namespace {

// A copy of the run-start helper, so that a change to the library's masks cannot move the
// reference along with it.
std::uint32_t RunStarts(std::uint32_t usable, int units, int firstStart, int lastStart) {
    if (units < 1 || firstStart > lastStart || firstStart < kLowestRank ||
        lastStart > kBigJokerRank) {
        return 0;
    }
    std::uint32_t starts = usable;
    for (int k = 1; k < units && starts != 0; ++k) {
        starts &= usable >> k;
    }
    return starts & RanksFromTo(firstStart, lastStart);
}

struct KindSearch {
    int attachWidth;
    int singlesPerUnit;
    int topRank;
};

int GroupOf(PlayKind kind) {
    switch (KindNumber(kind)) {
        case 1:
        case 3:
            return 1;
        case 2:
        case 4:
        case 12:
            return 2;
        case 5:
        case 6:
        case 7:
            return 3;
        default:
            return 4;
    }
}

std::optional<KindSearch> KindSearchOf(PlayKind kind, int countToBeat) {
    switch (KindNumber(kind)) {
        case 1:
            return KindSearch{0, 0, kBigJokerRank};
        case 2:
            return KindSearch{0, 0, kTwoRank};
        case 3:
        case 4:
            return KindSearch{0, 0, kAceRank};
        case 5:
            return KindSearch{0, 0, countToBeat == 3 ? kTwoRank : kAceRank};
        case 6:
            return KindSearch{1, 1, countToBeat == 4 ? kTwoRank : kAceRank};
        case 8:
            return KindSearch{1, 2, kTwoRank};
        case 10:
        case 11:
            return KindSearch{0, 0, kTwoRank};
        default:
            return std::nullopt;  // 7, 9 and the rest: no search of the kind itself
    }
}

// The lowest unit of the play to beat, plus one; 3 when no rank occurs exactly group times.
int MinStartOf(std::span<const std::int16_t> ranksToBeat, int group) {
    std::array<int, kHistogramSize> times{};
    bool onScale = true;
    for (std::int16_t rank : ranksToBeat) {
        if (rank < 0 || rank >= kHistogramSize) {
            onScale = false;
            break;
        }
        ++times[static_cast<std::size_t>(rank)];
    }
    int lowest = 0;
    bool found = false;
    if (onScale) {
        for (int r = 0; r < kHistogramSize && !found; ++r) {
            found = times[static_cast<std::size_t>(r)] == group;
            lowest = r;
        }
    } else {
        // Ranks from outside may be anything: count each one the slow way.
        for (std::int16_t rank : ranksToBeat) {
            if (found && rank >= lowest) {
                continue;
            }
            int count = 0;
            for (std::int16_t other : ranksToBeat) {
                count += other == rank ? 1 : 0;
            }
            if (count == group) {
                lowest = rank;
                found = true;
            }
        }
    }
    // A start below 3 would read the wild-card entry of the histogram.
    return found ? std::max(lowest + 1, kLowestRank) : kLowestRank;
}

// The hand histogram with its card count and, for c = 0..4, the ranks holding c natural cards
// or more.
struct HandTally {
    Histogram h{};
    int cards = 0;
    std::array<std::uint32_t, kMaxWildCards + 1> ranksWithAtLeast{};
};

HandTally TallyHand(const Histogram &h) {
    HandTally tally;
    tally.h = h;
    for (std::int16_t count : h) {
        tally.cards += count;
    }
    tally.ranksWithAtLeast[0] = kAllRanks;
    for (int r = kLowestRank; r <= kBigJokerRank; ++r) {
        const int count = std::min<int>(h[static_cast<std::size_t>(r)], kMaxWildCards);
        for (int c = 1; c <= count; ++c) {
            tally.ranksWithAtLeast[static_cast<std::size_t>(c)] |= 1U << r;
        }
    }
    return tally;
}

bool SearchHand(const HintShape &shape, const HandTally &tally, int wildRank, HintTable &table) {
    const Histogram &h = tally.h;
    const int count = shape.count;
    const int group = shape.group;
    const int units = shape.units;
    if (units < 1 || group < 1 || count > kMaxCards || group * units > count ||
        tally.cards < count) {
        return true;
    }
    const int firstStart = std::max(shape.minStart, kLowestRank);
    const int lastStart = std::min(shape.topRank, kBigJokerRank) - units + 1;
    // A rank can only stand in the run when the wild cards can make it up to the group, and a
    // lone group needs a natural card of its rank, or wild cards enough to stand for their own.
    const int least = std::clamp(std::max(group - h[0], units == 1 ? 1 : 0), 0, kMaxWildCards);
    std::uint32_t usable = tally.ranksWithAtLeast[static_cast<std::size_t>(least)];
    if (units == 1 && h[0] == group && wildRank >= kLowestRank && wildRank <= kBigJokerRank) {
        usable |= 1U << wildRank;
    }
    std::uint32_t starts = RunStarts(usable, units, firstStart, lastStart);
    for (; starts != 0; starts &= starts - 1) {
        const int s = std::countr_zero(starts);
        int wildLeft = h[0];
        std::array<std::int16_t, kMaxWildCards> wildReadings{};
        int used = 0;
        std::uint32_t taken = 0;
        bool fits = true;
        for (int r = s; r < s + units; ++r) {
            int have = h[static_cast<std::size_t>(r)];
            if (units == 1 && h[0] == group && r == wildRank) {
                // Wild cards enough for the whole group stand for their own rank.
                have = h[0];
                wildLeft = 0;
            }
            if (units == 1 && have == 0) {
                fits = false;  // a lone group needs at least one natural card of its rank
                break;
            }
            const int left = have - group;
            if (left >= 0) {
                if (shape.kind == PlayKind::SoftBomb && left == 0) {
                    fits = false;  // four natural cards are a hard bomb
                    break;
                }
            } else {
                wildLeft += left;
                if (shape.kind == PlayKind::HardBomb || wildLeft < 0) {
                    fits = false;
                    break;
                }
                for (int i = 0; i < -left; ++i) {
                    wildReadings[static_cast<std::size_t>(used++)] = static_cast<std::int16_t>(r);
                }
            }
            // Every rank of the run is taken, so that no attachment or wild single joins it.
            taken |= 1U << r;
        }
        if (!fits) {
            continue;
        }
        std::array<std::int16_t, kMaxCards> entries{};
        int pos = 0;
        for (int r = s; r < s + units; ++r) {
            for (int g = 0; g < group; ++g) {
                entries[static_cast<std::size_t>(pos++)] = static_cast<std::int16_t>(r);
            }
        }
        if (shape.attachWidth != 0) {
            std::uint32_t singles = tally.ranksWithAtLeast[1] & ~taken;
            for (; singles != 0 && pos < count; singles &= singles - 1) {
                const int r = std::countr_zero(singles);
                taken |= 1U << r;
                entries[static_cast<std::size_t>(pos++)] = static_cast<std::int16_t>(r);
            }
            if (pos + wildLeft < count) {
                continue;
            }
            while (pos < count) {
                // The jokers are never reached: a candidate holds at most 13 distinct ranks.
                const int r = std::countr_zero(~taken & ~((1U << kLowestRank) - 1));
                if (r > kTwoRank || used >= kMaxWildCards) {
                    fits = false;
                    break;
                }
                taken |= 1U << r;
                wildReadings[static_cast<std::size_t>(used++)] = static_cast<std::int16_t>(r);
                entries[static_cast<std::size_t>(pos++)] = static_cast<std::int16_t>(r);
            }
            if (!fits) {
                continue;
            }
        }
        if (table.count >= kMaxSearchHints) {
            return false;
        }
        Reading &row = table.rows[static_cast<std::size_t>(table.count++)];
        row = {};
        row[0] = static_cast<std::int16_t>(shape.kind);
        for (int i = 0; i < used; ++i) {
            row[static_cast<std::size_t>(kFirstWildEntry + i)] =
                wildReadings[static_cast<std::size_t>(i)];
        }
        for (int p = 0; p < pos; ++p) {
            row[static_cast<std::size_t>(kFirstRankEntry + p)] =
                entries[static_cast<std::size_t>(p)];
        }
    }
    return true;
}

}  // namespace

bool ReferenceHintSearch(const HintShape &shape, const Histogram &hand, int wildRank,
                         HintTable &table) {
    const bool plausible =
        hand[0] <= kMaxWildCards &&
        std::all_of(hand.begin(), hand.end(), [](std::int16_t count) { return count >= 0; });
    if (!plausible || table.count < 0) {
        return true;
    }
    return SearchHand(shape, TallyHand(hand), wildRank, table);
}

void ReferenceBuildHints(PlayKind kindToBeat, std::span<const std::int16_t> ranksToBeat,
                         std::span<const CardCode> hand, int wildRank, HintTable &table) {
    table.count = 0;
    if (hand.size() > static_cast<std::size_t>(kMaxCards) ||
        ranksToBeat.size() > static_cast<std::size_t>(kMaxCards)) {
        return;
    }
    HandTally tally;
    Histogram &h = tally.h;
    tally.ranksWithAtLeast[0] = kAllRanks;
    for (CardCode card : hand) {
        const int rank = RankOf(card);
        if (IsWild(card)) {
            ++h[0];
        } else if (IsNatural(card) && rank >= kLowestRank && rank <= kBigJokerRank) {
            const int count = ++h[static_cast<std::size_t>(rank)];
            if (count <= kMaxWildCards) {
                tally.ranksWithAtLeast[static_cast<std::size_t>(count)] |= 1U << rank;
            }
        } else {
            continue;
        }
        ++tally.cards;
    }
    if (h[0] > kMaxWildCards) {
        return;
    }
    const int number = KindNumber(kindToBeat);
    const int group = GroupOf(kindToBeat);
    const int minStart = MinStartOf(ranksToBeat, group);
    const int countToBeat = static_cast<int>(ranksToBeat.size());
    bool going = true;
    if (number <= 11) {
        if (const std::optional<KindSearch> search = KindSearchOf(kindToBeat, countToBeat)) {
            const int units = countToBeat / (group + search->attachWidth * search->singlesPerUnit);
            going = SearchHand({kindToBeat, countToBeat, group, search->attachWidth, units,
                                minStart, search->topRank},
                               tally, wildRank, table);
        }
    }
    if (going && number < 10) {
        going = SearchHand({PlayKind::SoftBomb, 4, 4, 0, 1, kLowestRank, kTwoRank}, tally, wildRank,
                           table);
    }
    if (going && number <= 10) {
        SearchHand({PlayKind::HardBomb, 4, 4, 0, 1, kLowestRank, kTwoRank}, tally, wildRank, table);
    }
    if (number <= 11 && h[kSmallJokerRank] > 0 && h[kBigJokerRank] > 0) {
        Reading &row = table.rows[static_cast<std::size_t>(table.count++)];
        row = {};
        row[0] = static_cast<std::int16_t>(PlayKind::Rocket);
        row[kFirstRankEntry] = kSmallJokerRank;
        row[kFirstRankEntry + 1] = kBigJokerRank;
    }
}

}  // namespace tw::rules::reference
