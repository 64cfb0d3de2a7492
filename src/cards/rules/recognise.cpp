// Recognition: the special shapes by card count, then the general search over run shapes.
#include "recognise.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace tw::rules {
namespace {

// Bit r set for every rank r in 3..15, the ranks a wild card may stand for.
constexpr std::uint32_t kWildReadableRanks = ((1U << 16) - 1) & ~((1U << kLowestRank) - 1);

bool IsRecognisableCard(CardCode card) {
    const int rank = RankOf(card);
    return (IsWild(card) || IsNatural(card)) && rank >= kLowestRank && rank <= kBigJokerRank;
}

std::optional<Histogram> Tally(std::span<const CardCode> cards) {
    Histogram h{};
    for (CardCode card : cards) {
        if (!IsRecognisableCard(card)) {
            return std::nullopt;
        }
        ++h[IsWild(card) ? 0 : static_cast<std::size_t>(RankOf(card))];
    }
    if (h[0] > kMaxWildCards) {
        return std::nullopt;
    }
    return h;
}

Reading &NewRow(ReadingTable &table, PlayKind kind) {
    Reading &row = table.rows[static_cast<std::size_t>(table.count)];
    row = {};
    row[0] = static_cast<std::int16_t>(kind);
    ++table.count;
    return row;
}

std::int16_t RankEntry(CardCode card) { return static_cast<std::int16_t>(RankOf(card)); }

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

struct Outcome {
    bool done = false;
    KindMask mask = 0;
    bool specialFour = false;
};

Outcome SpecialSingle(const RecogniseContext &context, std::span<const CardCode> cards,
                      ReadingTable &table) {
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
                   const Histogram &h, ReadingTable &table) {
    const int jokers = h[kSmallJokerRank] + h[kBigJokerRank];
    if (jokers == 2) {
        Reading &row = NewRow(table, PlayKind::Rocket);
        row[kFirstRankEntry] = RankEntry(cards[0]);
        row[kFirstRankEntry + 1] = RankEntry(cards[1]);
        return {true, KindBit(PlayKind::Rocket)};
    }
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
    Reading &row = NewRow(table, PlayKind::Pair);
    row[kFirstWildEntry] = rank;
    row[kFirstRankEntry] = row[kFirstRankEntry + 1] = rank;
    return {true, KindBit(PlayKind::Pair)};
}

Outcome SpecialFour(const RecogniseContext &context, std::span<const CardCode> cards,
                    const Histogram &h, ReadingTable &table) {
    const int wild = h[0];
    for (int r = kLowestRank; r <= kTwoRank; ++r) {
        if (wild + h[static_cast<std::size_t>(r)] != 4) {
            continue;
        }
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
    int singleRanks = 0;
    for (int r = kLowestRank; r <= kTwoRank; ++r) {
        singleRanks += h[static_cast<std::size_t>(r)] == 1 ? 1 : 0;
    }
    if (h[kSmallJokerRank] >= 1 && h[kBigJokerRank] >= 1 && singleRanks == 2) {
        Reading &row = NewRow(table, PlayKind::RocketWithTwo);
        for (int p = 0; p < 4; ++p) {
            row[static_cast<std::size_t>(kFirstRankEntry + p)] = RankEntry(cards[p]);
        }
        return {true, KindBit(PlayKind::RocketWithTwo)};
    }
    return {};
}

Outcome SpecialFive(const RecogniseContext &context, const Histogram &h, ReadingTable &table) {
    if ((context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::TripleWithPair) ||
        h[0] != 3) {
        return {};
    }
    for (int r = kLowestRank; r <= kTwoRank; ++r) {
        if (h[static_cast<std::size_t>(r)] != 2) {
            continue;
        }
        Reading &row = NewRow(table, PlayKind::TripleWithPair);
        const auto wildRank = static_cast<std::int16_t>(context.wildRank);
        for (int i = 0; i < 3; ++i) {
            row[static_cast<std::size_t>(kFirstWildEntry + i)] = wildRank;
            row[static_cast<std::size_t>(kFirstRankEntry + i)] = wildRank;
        }
        row[kFirstRankEntry + 3] = row[kFirstRankEntry + 4] = static_cast<std::int16_t>(r);
        return {false, KindBit(PlayKind::TripleWithPair)};
    }
    return {};
}

Outcome SpecialSix(const RecogniseContext &context, const Histogram &h, ReadingTable &table) {
    if (h[0] != 4 ||
        (context.kindToBeat != PlayKind::None && context.kindToBeat != PlayKind::FourWithTwo)) {
        return {};
    }
    for (int r = kLowestRank; r <= kBigJokerRank; ++r) {
        if (h[static_cast<std::size_t>(r)] != 1) {
            continue;
        }
        for (int s = r + 1; s <= kBigJokerRank; ++s) {
            if (h[static_cast<std::size_t>(s)] != 1) {
                continue;
            }
            Reading &row = NewRow(table, PlayKind::FourWithTwo);
            const auto wildRank = static_cast<std::int16_t>(context.wildRank);
            for (int i = 0; i < 4; ++i) {
                row[static_cast<std::size_t>(kFirstWildEntry + i)] = wildRank;
                row[static_cast<std::size_t>(kFirstRankEntry + i)] = wildRank;
            }
            row[kFirstRankEntry + 4] = static_cast<std::int16_t>(r);
            row[kFirstRankEntry + 5] = static_cast<std::int16_t>(s);
            return {false, KindBit(PlayKind::FourWithTwo), true};
        }
        break;  // r is the lowest single and no higher single pairs with it
    }
    return {};
}

}  // namespace

bool SearchRuns(const RunShape &shape, const Histogram &h, ReadingTable &table) {
    const int group = shape.group;
    const int units = shape.units;
    if (units < 1 || group < 1 || group * units > kMaxCards) {
        return false;
    }
    const int wildCount = h[0];
    std::uint32_t naturalRanks = 0;
    int lowestNatural = 0;
    int highestNatural = 0;
    for (int r = kLowestRank; r <= kBigJokerRank; ++r) {
        if (h[static_cast<std::size_t>(r)] > 0) {
            lowestNatural = naturalRanks == 0 ? r : lowestNatural;
            naturalRanks |= 1U << r;
            highestNatural = r;
        }
    }
    int firstStart = kLowestRank;
    int lastStart = shape.topRank - units + 1;
    if (shape.attachWidth == 0 && naturalRanks != 0) {
        // A bare run leaves no natural card over, so it must cover every natural rank.
        firstStart = std::max(firstStart, highestNatural - units + 1);
        lastStart = std::min(lastStart, lowestNatural);
    }
    bool appended = false;
    for (int s = firstStart; s <= lastStart; ++s) {
        if (table.count >= kMaxReadings) {
            return false;
        }
        std::array<std::int16_t, kMaxWildCards> wildReadings{};
        int used = 0;
        bool fits = true;
        std::uint32_t runRanks = 0;
        for (int r = s; r < s + units; ++r) {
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
        for (; used < wildCount; ++used) {
            const std::uint32_t free = kWildReadableRanks & ~present;
            if (free == 0 || pos >= row.size()) {
                break;
            }
            const auto r = static_cast<std::int16_t>(std::countr_zero(free));
            present |= 1U << r;
            wildReadings[static_cast<std::size_t>(used)] = r;
            row[pos++] = r;
        }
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

KindMask RecognisePlay(const RecogniseContext &context, std::span<const CardCode> cards,
                       ReadingTable &table) {
    table.count = 0;
    const std::size_t n = cards.size();
    if (n == 0 || n > static_cast<std::size_t>(kMaxCards)) {
        return 0;
    }
    const std::optional<Histogram> histogram = Tally(cards);
    if (!histogram) {
        return 0;
    }
    const Histogram &h = *histogram;
    Outcome special;
    switch (n) {
        case 1:
            special = SpecialSingle(context, cards, table);
            break;
        case 2:
            special = SpecialTwo(context, cards, h, table);
            break;
        case 4:
            special = SpecialFour(context, cards, h, table);
            break;
        case 5:
            special = SpecialFive(context, h, table);
            break;
        case 6:
            special = SpecialSix(context, h, table);
            break;
        default:
            break;
    }
    if (special.done) {
        return special.mask;
    }
    KindMask mask = special.mask;
    const int count = static_cast<int>(n);
    if (context.kindToBeat == PlayKind::None) {
        for (PlayKind kind : {PlayKind::FourWithTwo, PlayKind::TripleWithSingle, PlayKind::PairRun,
                              PlayKind::Straight}) {
            if (table.count >= kMaxReadings) {
                break;
            }
            const std::optional<RunShape> shape = ShapeOf(kind, count, special.specialFour);
            if (shape && SearchRuns(*shape, h, table)) {
                mask |= KindBit(kind);
            }
        }
    } else {
        const std::optional<RunShape> shape =
            ShapeOf(context.kindToBeat, count, special.specialFour);
        if (shape && SearchRuns(*shape, h, table)) {
            mask = KindBit(context.kindToBeat);
        }
    }
    return mask;
}

}  // namespace tw::rules
