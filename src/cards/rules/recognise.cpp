// Recognition: the special shapes by card count, then the general search over run shapes.
#include "recognise.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "rank_masks.h"

namespace tw::rules {
namespace {

// Wild cards too must carry an own rank within kLowestRank..kBigJokerRank; a single card failing
// this makes Tally refuse the whole selection.
bool IsRecognisableCard(CardCode card) {
    const int rank = RankOf(card);
    return (IsWild(card) || IsNatural(card)) && rank >= kLowestRank && rank <= kBigJokerRank;
}

// The histogram with, for each count 0..4, the ranks that hold exactly that many natural cards.
struct Tallied {
    // h[0] counts wild cards and h[r] the natural cards of rank r.
    Histogram h{};
    // Index c is the mask of ranks holding exactly c natural cards; a rank with more than four
    // naturals is in none of them.
    std::array<std::uint32_t, kMaxWildCards + 1> ranksWithCount{};
    std::uint32_t naturalRanks = 0;

    // Ranks whose natural cards, with at most the selected wild cards, make up exactly `group`.
    std::uint32_t RanksCompletable(int group) const {
        std::uint32_t ranks = 0;
        for (int c = std::max(0, group - h[0]); c <= std::min(group, kMaxWildCards); ++c) {
            ranks |= ranksWithCount[static_cast<std::size_t>(c)];
        }
        return ranks;
    }
};

Tallied TallyHistogram(const Histogram &h) {
    Tallied tallied;
    tallied.h = h;
    for (int r = kLowestRank; r <= kBigJokerRank; ++r) {
        const int count = h[static_cast<std::size_t>(r)];
        if (count > 0) {
            tallied.naturalRanks |= 1U << r;
        }
        // Counts outside 0..4 go into no bucket, so such ranks can never be completed.
        if (count >= 0 && count <= kMaxWildCards) {
            tallied.ranksWithCount[static_cast<std::size_t>(count)] |= 1U << r;
        }
    }
    return tallied;
}

// A histogram from outside: no negative counts and no more wild cards than a game has.
bool IsPlausible(const Histogram &h) {
    return h[0] <= kMaxWildCards &&
           std::all_of(h.begin(), h.end(), [](std::int16_t count) { return count >= 0; });
}

std::optional<Tallied> Tally(std::span<const CardCode> cards) {
    Tallied tallied;
    Histogram &h = tallied.h;
    for (CardCode card : cards) {
        if (!IsRecognisableCard(card)) {
            return std::nullopt;
        }
        // Wild cards are tallied at index 0 whatever their own rank, so only natural cards mark
        // naturalRanks.
        const int rank = IsWild(card) ? 0 : RankOf(card);
        ++h[static_cast<std::size_t>(rank)];
        tallied.naturalRanks |= rank == 0 ? 0U : 1U << rank;
    }
    if (h[0] > kMaxWildCards) {
        return std::nullopt;
    }
    // Ranks of kLowestRank..kBigJokerRank with no natural card form bucket 0; the rest are
    // bucketed by count below.
    tallied.ranksWithCount[0] = kAllRanks & ~tallied.naturalRanks;
    for (std::uint32_t rest = tallied.naturalRanks; rest != 0; rest &= rest - 1) {
        const int r = std::countr_zero(rest);
        const int count = h[static_cast<std::size_t>(r)];
        if (count <= kMaxWildCards) {
            tallied.ranksWithCount[static_cast<std::size_t>(count)] |= 1U << r;
        }
    }
    return tallied;
}

// The table must have room: the special shapes add the first row of a just-cleared table, and the
// run search checks kMaxReadings first.
Reading &NewRow(ReadingTable &table, PlayKind kind) {
    Reading &row = table.rows[static_cast<std::size_t>(table.count)];
    row = {};
    row[0] = static_cast<std::int16_t>(kind);
    ++table.count;
    return row;
}

std::int16_t RankEntry(CardCode card) {
    return static_cast<std::int16_t>(RankOf(card));
}

// Only the four run kinds have shapes. A straight takes 5..12 cards, a pair run an even count from
// 4, a triple with single any multiple of 4 (only the four-card case passes kTwoRank instead of
// kAceRank), and a four with two exactly 6 cards.
std::optional<RunShape> ShapeOf(PlayKind kind, int n, bool specialFour) {
    switch (kind) {
        case PlayKind::Straight:
            if (n >= 5 && n <= 12) {
                return RunShape{kind, 1, 0, n, kAceRank};
            }
            break;
        case PlayKind::PairRun:
            if (n % 2 == 0 && n >= 4) {
                return RunShape{kind, 2, 0, n / 2, kAceRank};
            }
            break;
        case PlayKind::TripleWithSingle:
            if (n % 4 == 0) {
                return RunShape{kind, 3, 1, n / 4, n == 4 ? kTwoRank : kAceRank};
            }
            break;
        case PlayKind::FourWithTwo:
            // Four wild cards with two singles were read as WildRank already; the search would
            // only add other readings of the same cards.
            if (n == 6 && !specialFour) {
                return RunShape{kind, 4, 1, 1, kTwoRank};
            }
            break;
        default:
            break;
    }
    return std::nullopt;
}

// If done is set, the special shape settles recognition and mask is final; otherwise mask seeds
// the run search's mask. specialFour tells ShapeOf to skip the four-with-two search.
struct Outcome {
    bool done = false;
    KindMask mask = 0;
    bool specialFour = false;
};

Outcome SpecialSingle(const RecogniseContext &context, std::span<const CardCode> cards,
                      ReadingTable &table) {
    // A single is allowed only against a free lead or another single; a wild single is read at its
    // own rank, which is also recorded in the first wild entry.
    if (context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::Single) {
        return {};
    }
    Reading &row = NewRow(table, PlayKind::Single);
    if (IsWild(cards[0])) {
        row[kFirstWildEntry] = RankEntry(cards[0]);
    }
    row[kFirstRankEntry] = RankEntry(cards[0]);
    return {true, KindBit(PlayKind::Single)};
}

Outcome SpecialTwo(const RecogniseContext &context, std::span<const CardCode> cards,
                   const Tallied &tallied, ReadingTable &table) {
    const Histogram &h = tallied.h;
    const int jokers = h[kSmallJokerRank] + h[kBigJokerRank];
    // Two joker cards form the rocket whatever the play to beat.
    if (jokers == 2) {
        Reading &row = NewRow(table, PlayKind::Rocket);
        row[kFirstRankEntry] = RankEntry(cards[0]);
        row[kFirstRankEntry + 1] = RankEntry(cards[1]);
        return {true, KindBit(PlayKind::Rocket)};
    }
    // One joker cannot pair, since no wild card stands for a joker; otherwise a pair is allowed
    // only against a free lead or a pair.
    if (jokers == 1 ||
        (context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::Pair)) {
        return {};
    }
    const CardCode first = cards[0];
    const CardCode second = cards[1];
    if (RankOf(first) == RankOf(second)) {
        Reading &row = NewRow(table, PlayKind::Pair);
        row[kFirstRankEntry] = row[kFirstRankEntry + 1] = RankEntry(first);
        if (IsWild(first)) {
            row[kFirstWildEntry] = RankEntry(first);
            row[kFirstWildEntry + 1] = RankEntry(second);
        }
        return {true, KindBit(PlayKind::Pair)};
    }
    if (!IsWild(first) && !IsWild(second)) {
        return {};
    }
    // The wild card takes the rank of the other card.
    const std::int16_t rank = IsWild(first) ? RankEntry(second) : RankEntry(first);
    // For example, a wild card of own rank 9 with a natural 5 reads as a pair of 5s, with the wild
    // entry holding 5.
    Reading &row = NewRow(table, PlayKind::Pair);
    row[kFirstWildEntry] = rank;
    row[kFirstRankEntry] = row[kFirstRankEntry + 1] = rank;
    return {true, KindBit(PlayKind::Pair)};
}

Outcome SpecialFour(const RecogniseContext &context, std::span<const CardCode> cards,
                    const Tallied &tallied, ReadingTable &table) {
    // For example, one wild card and three natural 8s: bucket 3 holds 8, so the reading is a bomb
    // of 8s.
    const int wild = tallied.h[0];
    // The lowest rank of 3..15 whose natural cards and the wild cards make four.
    const std::uint32_t bombRanks =
        tallied.ranksWithCount[static_cast<std::size_t>(4 - wild)] & kNaturalRanks;
    if (bombRanks != 0) {
        const int r = std::countr_zero(bombRanks);
        // Some but not all of the game's wild cards make a soft bomb at rank r, with every wild
        // entry r; no wild cards, or all of them, fall through to the hard bomb. The kind to beat
        // is not consulted for bombs.
        if (wild != 0 && wild != context.wildCardCount) {
            Reading &row = NewRow(table, PlayKind::SoftBomb);
            for (int i = 0; i < wild; ++i) {
                row[static_cast<std::size_t>(kFirstWildEntry + i)] = static_cast<std::int16_t>(r);
            }
            for (int p = 0; p < 4; ++p) {
                row[static_cast<std::size_t>(kFirstRankEntry + p)] = static_cast<std::int16_t>(r);
            }
            return {true, KindBit(PlayKind::SoftBomb)};
        }
        // A bomb with as many wild cards as the game has keeps the cards' own ranks.
        Reading &row = NewRow(table, PlayKind::HardBomb);
        for (int p = 0; p < 4; ++p) {
            row[static_cast<std::size_t>(kFirstRankEntry + p)] = RankEntry(cards[p]);
            if (IsWild(cards[0])) {
                row[static_cast<std::size_t>(kFirstWildEntry + p)] = RankEntry(cards[p]);
            }
        }
        return {true, KindBit(PlayKind::HardBomb)};
    }
    // A rocket with two needs at least one small and one big joker, plus exactly two ranks of
    // 3..15 holding a single natural card each, for example small joker, big joker, 4 and 9.
    const int singleRanks = std::popcount(tallied.ranksWithCount[1] & kNaturalRanks);
    if (tallied.h[kSmallJokerRank] >= 1 && tallied.h[kBigJokerRank] >= 1 && singleRanks == 2) {
        Reading &row = NewRow(table, PlayKind::RocketWithTwo);
        for (int p = 0; p < 4; ++p) {
            row[static_cast<std::size_t>(kFirstRankEntry + p)] = RankEntry(cards[p]);
        }
        return {true, KindBit(PlayKind::RocketWithTwo)};
    }
    return {};
}

// Applies only against a free lead or a triple with pair, and only with exactly three wild cards.
// These become the triple at the game's wild rank, and the lowest rank of 3..15 holding exactly
// two naturals is the pair.
Outcome SpecialFive(const RecogniseContext &context, const Tallied &tallied, ReadingTable &table) {
    if ((context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::TripleWithPair) ||
        tallied.h[0] != 3) {
        return {};
    }
    const std::uint32_t pairRanks = tallied.ranksWithCount[2] & kNaturalRanks;
    if (pairRanks == 0) {
        return {};
    }
    Reading &row = NewRow(table, PlayKind::TripleWithPair);
    const auto wildRank = static_cast<std::int16_t>(context.wildRank);
    for (int i = 0; i < 3; ++i) {
        row[static_cast<std::size_t>(kFirstWildEntry + i)] = wildRank;
        row[static_cast<std::size_t>(kFirstRankEntry + i)] = wildRank;
    }
    const auto r = static_cast<std::int16_t>(std::countr_zero(pairRanks));
    row[kFirstRankEntry + 3] = row[kFirstRankEntry + 4] = r;
    // Not done: on a free lead the run search may still add readings of these five cards.
    return {false, KindBit(PlayKind::TripleWithPair)};
}

Outcome SpecialSix(const RecogniseContext &context, const Tallied &tallied, ReadingTable &table) {
    // Needs exactly four wild cards, read as the four at the game's wild rank, against a free lead
    // or a four with two.
    if (tallied.h[0] != 4 ||
        (context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::FourWithTwo)) {
        return {};
    }
    // The two lowest ranks of 3..17 that hold one natural card each.
    const std::uint32_t singles = tallied.ranksWithCount[1];
    if (std::popcount(singles) < 2) {
        return {};
    }
    const int r = std::countr_zero(singles);
    const int s = std::countr_zero(singles & (singles - 1));
    Reading &row = NewRow(table, PlayKind::FourWithTwo);
    const auto wildRank = static_cast<std::int16_t>(context.wildRank);
    for (int i = 0; i < 4; ++i) {
        row[static_cast<std::size_t>(kFirstWildEntry + i)] = wildRank;
        row[static_cast<std::size_t>(kFirstRankEntry + i)] = wildRank;
    }
    row[kFirstRankEntry + 4] = static_cast<std::int16_t>(r);
    row[kFirstRankEntry + 5] = static_cast<std::int16_t>(s);
    // specialFour stops ShapeOf from also searching four-with-two, while the other run kinds may
    // still be searched on a free lead.
    return {false, KindBit(PlayKind::FourWithTwo), true};
}

}  // namespace

namespace {

// Returns true once rows were appended for this shape, but returns false as soon as the table
// holds kMaxReadings rows, whatever was appended before.
bool SearchRunsTallied(const RunShape &shape, const Tallied &tallied, ReadingTable &table) {
    const Histogram &h = tallied.h;
    const int group = shape.group;
    const int units = shape.units;
    if (units < 1 || group < 1 || group * units > kMaxCards) {
        return false;
    }
    const int wildCount = h[0];
    const std::uint32_t naturalRanks = tallied.naturalRanks;
    int firstStart = kLowestRank;
    // The run must end at or below topRank, so a run of 5 starts no later than topRank - 4.
    int lastStart = std::min(shape.topRank, kBigJokerRank) - units + 1;
    if (shape.attachWidth == 0 && naturalRanks != 0) {
        // A bare run leaves no natural card over, so it must cover every natural rank.
        const int highestNatural = 31 - std::countl_zero(naturalRanks);
        // For example, with naturals at 5 and 9 and six units, firstStart rises to 4 and lastStart
        // falls to 5, so only the runs 4..9 and 5..10 remain.
        firstStart = std::max(firstStart, highestNatural - units + 1);
        lastStart = std::min(lastStart, std::countr_zero(naturalRanks));
    }
    // A start can only work when every rank of its run can be made up to the group.
    std::uint32_t starts = RunStarts(tallied.RanksCompletable(group), units, firstStart, lastStart);
    bool appended = false;
    for (; starts != 0; starts &= starts - 1) {
        const int s = std::countr_zero(starts);
        if (table.count >= kMaxReadings) {
            return false;
        }
        std::array<std::int16_t, kMaxWildCards> wildReadings{};
        int used = 0;
        bool fits = true;
        std::uint32_t runRanks = 0;
        for (int r = s; r < s + units; ++r) {
            // A negative left is the number of wild cards this rank needs, and a positive left
            // means a natural card too many. A run needing more wild cards in total than the
            // selection holds is dropped. Wild readings are recorded in run order.
            const int left = h[static_cast<std::size_t>(r)] - group;
            if (left > 0 || used - left > wildCount) {
                fits = false;
                break;
            }
            for (int i = 0; i < -left; ++i) {
                wildReadings[static_cast<std::size_t>(used++)] = static_cast<std::int16_t>(r);
            }
            runRanks |= 1U << r;
        }
        if (!fits) {
            continue;
        }
        // Every natural card outside the run must go into the attachments: at most one per
        // rank in each of the `units` sweeps, and none at all for a bare run.
        const int attachLimit = shape.attachWidth == 0 ? 0 : units;
        std::uint32_t attachRanks = naturalRanks & ~runRanks;
        for (std::uint32_t rest = attachRanks; rest != 0 && fits; rest &= rest - 1) {
            fits = h[static_cast<std::size_t>(std::countr_zero(rest))] <= attachLimit;
        }
        if (!fits) {
            continue;
        }
        Reading &row = NewRow(table, shape.kind);
        auto pos = static_cast<std::size_t>(kFirstRankEntry);
        for (int r = s; r < s + units; ++r) {
            for (int g = 0; g < group; ++g) {
                row[pos++] = static_cast<std::int16_t>(r);
            }
        }
        // Sweep k writes each attached rank holding at least k naturals, lowest first. For
        // example, attached cards 4 4 7 with two units: sweep 1 gives 4 7 and sweep 2 gives 4.
        for (int sweep = 1; sweep <= attachLimit; ++sweep) {
            for (std::uint32_t rest = attachRanks; rest != 0; rest &= rest - 1) {
                const int r = std::countr_zero(rest);
                if (h[static_cast<std::size_t>(r)] >= sweep) {
                    row[pos++] = static_cast<std::int16_t>(r);
                }
            }
        }
        // Left-over wild cards become singles at the lowest ranks the reading does not hold.
        std::uint32_t present = runRanks | attachRanks;
        // Stops early when no rank of 3..15 is free or the row is full.
        for (; used < wildCount; ++used) {
            const std::uint32_t free = kNaturalRanks & ~present;
            if (free == 0 || pos >= row.size()) {
                break;
            }
            const auto r = static_cast<std::int16_t>(std::countr_zero(free));
            present |= 1U << r;
            wildReadings[static_cast<std::size_t>(used)] = r;
            row[pos++] = r;
        }
        // Wild entries 1..used hold the ranks the wild cards stand for: the run's ones first, then
        // the left-over singles.
        for (int i = 0; i < used; ++i) {
            row[static_cast<std::size_t>(kFirstWildEntry + i)] =
                wildReadings[static_cast<std::size_t>(i)];
        }
        if (table.count == kMaxReadings) {
            return false;
        }
        appended = true;
    }
    return appended;
}

}  // namespace

bool SearchRuns(const RunShape &shape, const Histogram &histogram, ReadingTable &table) {
    // Histograms from outside are checked first, then tallied into the same buckets Tally builds.
    if (!IsPlausible(histogram) || table.count < 0) {
        return false;
    }
    return SearchRunsTallied(shape, TallyHistogram(histogram), table);
}

KindMask RecognisePlay(const RecogniseContext &context, std::span<const CardCode> cards,
                       ReadingTable &table) {
    // The table is cleared on every call, so rows from a previous call never survive, even when 0
    // is returned.
    table.count = 0;
    const std::size_t n = cards.size();
    if (n == 0 || n > static_cast<std::size_t>(kMaxCards)) {
        return 0;
    }
    // Any card that is neither wild nor natural in range, or more than four wild cards, gives no
    // reading at all.
    const std::optional<Tallied> tallied = Tally(cards);
    if (!tallied) {
        return 0;
    }
    Outcome special;
    switch (n) {
        case 1:
            special = SpecialSingle(context, cards, table);
            break;
        case 2:
            special = SpecialTwo(context, cards, *tallied, table);
            break;
        case 4:
            special = SpecialFour(context, cards, *tallied, table);
            break;
        case 5:
            special = SpecialFive(context, *tallied, table);
            break;
        case 6:
            special = SpecialSix(context, *tallied, table);
            break;
        default:
            break;
    }
    if (special.done) {
        return special.mask;
    }
    KindMask mask = special.mask;
    const int count = static_cast<int>(n);
    // A free lead tries every run kind in this order, so rows appear in that order after any
    // special row; each kind adds its bit only when its search returns true.
    if (context.kindToBeat == PlayKind::None) {
        for (PlayKind kind : {PlayKind::FourWithTwo, PlayKind::TripleWithSingle, PlayKind::PairRun,
                              PlayKind::Straight}) {
            if (table.count >= kMaxReadings) {
                break;
            }
            const std::optional<RunShape> shape = ShapeOf(kind, count, special.specialFour);
            if (shape && SearchRunsTallied(*shape, *tallied, table)) {
                mask |= KindBit(kind);
            }
        }
    } else {
        // Against a play, only the shape of the kind to beat is searched; when that search
        // succeeds, its bit replaces the mask from the special step.
        const std::optional<RunShape> shape =
            ShapeOf(context.kindToBeat, count, special.specialFour);
        if (shape && SearchRunsTallied(*shape, *tallied, table)) {
            mask = KindBit(context.kindToBeat);
        }
    }
    return mask;
}

}  // namespace tw::rules
