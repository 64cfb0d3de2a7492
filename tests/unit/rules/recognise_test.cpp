// Tests of recognition: the listed shapes, the order and the limit of readings, and properties
// over seeded random selections.
#include "cards/rules/recognise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules_test_support.h"

namespace tw::rules {
namespace {

using testing::ExpectedReading;
using testing::Naturals;
using testing::RowOf;
using testing::Wild;
using testing::WithWild;

// The wild rank used by any case that does not set its own.
constexpr int kNine = 9;

struct Case {
    std::string name;
    std::vector<CardCode> cards;
    PlayKind kindToBeat;
    int wildCardCount;
    // The KindMask RecognisePlay must return, built with Bit. 0 means no play.
    int mask;
    std::vector<ExpectedReading> readings;
    // Defaults to kNine. A few cases move the wild rank to 12 or 15 so that the 9s can be natural.
    int wildRank = kNine;
};

// Compares the mask and the count of readings first. The count is an ASSERT so the row loop never
// reads past the expected list.
void ExpectRecognised(const Case &c) {
    SCOPED_TRACE(c.name);
    ReadingTable table;
    const KindMask mask =
        RecognisePlay({c.kindToBeat, c.wildCardCount, c.wildRank}, c.cards, table);
    EXPECT_EQ(mask, c.mask);
    ASSERT_EQ(table.count, static_cast<int>(c.readings.size()));
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
        SCOPED_TRACE("reading " + std::to_string(i));
        EXPECT_EQ(table.rows[i], RowOf(c.readings[i]));
    }
}

// Shorthand so the cases below stay short.
KindMask Bit(PlayKind kind) {
    return KindBit(kind);
}

TEST(RecognisePlay, ShapesOfTheRuleSet) {
    using enum PlayKind;
    // Rows list the expected readings in the order the table must hold them. The "four wild cards
    // with 7 and 9" case lists four with two, then the pair run, then straights by rising start.
    // With FourWithTwo to beat, only that reading remains. "triple of 2s with a 5" passes while
    // "plane of 2s" does not, since one triple may be of 2s but a run of them may not.
    const std::vector<Case> cases = {
        {"three of a kind alone", Naturals({7, 7, 7}), None, 0, 0, {}},
        {"natural triple with a pair", Naturals({7, 7, 7, 9, 9}), None, 0, 0, {}},
        {"three wild cards with a pair",
         WithWild(Naturals({5, 5}), 3, kNine),
         None,
         3,
         Bit(TripleWithPair),
         {{TripleWithPair, {9, 9, 9}, {9, 9, 9, 5, 5}}}},
        {"straight 3..7",
         Naturals({3, 4, 5, 6, 7}),
         None,
         0,
         Bit(Straight),
         {{Straight, {}, {3, 4, 5, 6, 7}}}},
        {"straight 10..A",
         Naturals({10, 11, 12, 13, 14}),
         None,
         0,
         Bit(Straight),
         {{Straight, {}, {10, 11, 12, 13, 14}}}},
        {"no straight through the 2", Naturals({11, 12, 13, 14, 15}), None, 0, 0, {}},
        {"no straight of 13 cards",
         Naturals({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
         None,
         0,
         0,
         {}},
        {"longest straight",
         Naturals({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}),
         None,
         0,
         Bit(Straight),
         {{Straight, {}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}}},
        {"two pairs form a run",
         Naturals({3, 3, 4, 4}),
         None,
         0,
         Bit(PairRun),
         {{PairRun, {}, {3, 3, 4, 4}}}},
        {"pair run may not reach the 2", Naturals({14, 14, 15, 15}), None, 0, 0, {}},
        {"bomb test comes first",
         WithWild(Naturals({3, 3, 3}), 1, kNine),
         None,
         2,
         Bit(SoftBomb),
         {{SoftBomb, {3}, {3, 3, 3, 3}}}},
        {"wild cards as many as the game's make a hard bomb",
         WithWild(Naturals({3, 3}), 2, kNine),
         None,
         2,
         Bit(HardBomb),
         {{HardBomb, {}, {3, 3, 9, 9}}}},
        {"four natural cards",
         Naturals({15, 15, 15, 15}),
         Straight,
         0,
         Bit(HardBomb),
         {{HardBomb, {}, {15, 15, 15, 15}}}},
        {"four wild cards of a four-wild game",
         WithWild({}, 4, kNine),
         None,
         4,
         Bit(HardBomb),
         {{HardBomb, {9, 9, 9, 9}, {9, 9, 9, 9}}}},
        {"four wild cards read as 3s",
         WithWild({}, 4, kNine),
         None,
         3,
         Bit(SoftBomb),
         {{SoftBomb, {3, 3, 3, 3}, {3, 3, 3, 3}}}},
        {"triple of 3s with a 5",
         Naturals({3, 3, 3, 5}),
         None,
         0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 5}}}},
        {"triple of 2s with a 5",
         Naturals({15, 15, 15, 5}),
         None,
         0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {15, 15, 15, 5}}}},
        {"plane with a pair as singles",
         Naturals({3, 3, 3, 4, 4, 4, 5, 5}),
         None,
         0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 4, 4, 4, 5, 5}}}},
        {"run leaving a natural of its rank", Naturals({3, 3, 3, 3, 4, 4, 4, 6}), None, 0, 0, {}},
        {"plane of 2s is no play", Naturals({14, 14, 14, 15, 15, 15, 3, 4}), None, 0, 0, {}},
        {"two ways to read four triples",
         Naturals({3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}),
         None,
         0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
          {TripleWithSingle, {}, {4, 4, 4, 5, 5, 5, 6, 6, 6, 3, 3, 3}}}},
        {"four with two",
         Naturals({5, 5, 5, 5, 7, 8}),
         None,
         0,
         Bit(FourWithTwo),
         {{FourWithTwo, {}, {5, 5, 5, 5, 7, 8}}}},
        {"four with a pair", Naturals({5, 5, 5, 5, 7, 7}), None, 0, 0, {}},
        {"four with both jokers",
         Naturals({5, 5, 5, 5, 16, 17}),
         None,
         0,
         Bit(FourWithTwo),
         {{FourWithTwo, {}, {5, 5, 5, 5, 16, 17}}}},
        {"four wild cards with 7 and 9",
         WithWild(Naturals({7, 9}), 4, 12),
         None,
         4,
         Bit(FourWithTwo) | Bit(PairRun) | Bit(Straight),
         {{FourWithTwo, {12, 12, 12, 12}, {12, 12, 12, 12, 7, 9}},
          {PairRun, {7, 8, 8, 9}, {7, 7, 8, 8, 9, 9}},
          {Straight, {4, 5, 6, 8}, {4, 5, 6, 7, 8, 9}},
          {Straight, {5, 6, 8, 10}, {5, 6, 7, 8, 9, 10}},
          {Straight, {6, 8, 10, 11}, {6, 7, 8, 9, 10, 11}},
          {Straight, {8, 10, 11, 12}, {7, 8, 9, 10, 11, 12}}},
         12},
        {"four wild cards with 7 and 9 against four with two",
         WithWild(Naturals({7, 9}), 4, 12),
         FourWithTwo,
         4,
         Bit(FourWithTwo),
         {{FourWithTwo, {12, 12, 12, 12}, {12, 12, 12, 12, 7, 9}}},
         12},
        {"nine readings of four wild cards and 7..10",
         WithWild(Naturals({7, 8, 9, 10}), 4, 15),
         None,
         4,
         Bit(TripleWithSingle) | Bit(PairRun) | Bit(Straight),
         {{TripleWithSingle, {7, 7, 8, 8}, {7, 7, 7, 8, 8, 8, 9, 10}},
          {TripleWithSingle, {8, 8, 9, 9}, {8, 8, 8, 9, 9, 9, 7, 10}},
          {TripleWithSingle, {9, 9, 10, 10}, {9, 9, 9, 10, 10, 10, 7, 8}},
          {PairRun, {7, 8, 9, 10}, {7, 7, 8, 8, 9, 9, 10, 10}},
          {Straight, {3, 4, 5, 6}, {3, 4, 5, 6, 7, 8, 9, 10}},
          {Straight, {4, 5, 6, 11}, {4, 5, 6, 7, 8, 9, 10, 11}},
          {Straight, {5, 6, 11, 12}, {5, 6, 7, 8, 9, 10, 11, 12}},
          {Straight, {6, 11, 12, 13}, {6, 7, 8, 9, 10, 11, 12, 13}},
          {Straight, {11, 12, 13, 14}, {7, 8, 9, 10, 11, 12, 13, 14}}},
         15},
        {"rocket with two",
         Naturals({16, 17, 5, 9}),
         Single,
         0,
         Bit(Rocket),
         {{RocketWithTwo, {}, {16, 17, 5, 9}}}},
        {"rocket with a pair", Naturals({16, 17, 5, 5}), None, 0, 0, {}},
        {"rocket", Naturals({17, 16}), HardBomb, 0, Bit(Rocket), {{Rocket, {}, {17, 16}}}},
        {"wild single against a single",
         WithWild({}, 1, kNine),
         Single,
         1,
         Bit(Single),
         {{Single, {9}, {9}}}},
        {"single against a pair", Naturals({5}), Pair, 0, 0, {}},
        {"two different natural ranks", Naturals({5, 6}), None, 0, 0, {}},
        {"a joker and a wild card", WithWild(Naturals({16}), 1, kNine), None, 1, 0, {}},
        {"a joker and a natural card", Naturals({17, 15}), None, 0, 0, {}},
        {"natural and wild card pair",
         WithWild(Naturals({7}), 1, kNine),
         Pair,
         1,
         Bit(Pair),
         {{Pair, {7}, {7, 7}}}},
        {"two wild cards pair at their own rank",
         WithWild({}, 2, kNine),
         None,
         2,
         Bit(Pair),
         {{Pair, {9, 9}, {9, 9}}}},
        {"a pair against a straight", WithWild(Naturals({7}), 1, kNine), Straight, 1, 0, {}},
        {"bomb against a straight",
         WithWild(Naturals({6, 6}), 2, kNine),
         Straight,
         4,
         Bit(SoftBomb),
         {{SoftBomb, {6, 6}, {6, 6, 6, 6}}}},
        {"straight with a gap filled",
         WithWild(Naturals({3, 4, 6, 7}), 1, kNine),
         Straight,
         1,
         Bit(Straight),
         {{Straight, {5}, {3, 4, 5, 6, 7}}}},
        {"left-over wild card becomes the lowest free single",
         WithWild(Naturals({5, 5, 5, 5, 7}), 1, kNine),
         None,
         4,
         Bit(FourWithTwo),
         {{FourWithTwo, {3}, {5, 5, 5, 5, 7, 3}}}},
        {"triple with pair needs kind 0 or 7",
         WithWild(Naturals({5, 5}), 3, kNine),
         Straight,
         3,
         0,
         {}},
    };
    // Each case runs under its own trace name, so a failure points at the shape.
    for (const Case &c : cases) {
        ExpectRecognised(c);
    }
}

TEST(RecognisePlay, TheTableFillsAtTenReadingsAndLeavesThatKindOut) {
    // Five straights of five from a 7 and four wild cards; two rows are already taken, so the
    // table fills at the 10th reading and the search answers false.
    Histogram h{};
    // Together with the 7 below, this makes the four wild cards and single 7 of the comment above.
    // The five straights containing the 7 start at 3, 4, 5, 6 and 7.
    h[0] = 4;
    h[7] = 1;
    ReadingTable table;
    // From 7 rows, only three of the five straights fit. Row 9 is the third, starting at 5, with
    // wild readings {5, 6, 8, 9} around the 7.
    table.count = 7;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, kMaxReadings);
    EXPECT_EQ(table.rows[9], RowOf({PlayKind::Straight, {5, 6, 8, 9}, {5, 6, 7, 8, 9}}));

    // From 5 rows, all five straights fit exactly, yet the search still reports false because the
    // table is full.
    table.count = 5;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, kMaxReadings);  // even when the last start fills it
    // From 4 rows, all five fit and leave one row free, so the search reports true with 9 rows.
    table.count = 4;
    EXPECT_TRUE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, 9);
    // With no free row, nothing can be added and the answer is false.
    table.count = kMaxReadings;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
}

TEST(RecognisePlay, SelectionsOutsideTheGameAreNoPlay) {
    ReadingTable table;
    // Preset to 3 so the checks below show a refused selection resets the count to 0 rather than
    // leaving stale rows counted.
    table.count = 3;
    const RecogniseContext context{PlayKind::None, 4, kNine};
    EXPECT_EQ(RecognisePlay(context, {}, table), 0);
    EXPECT_EQ(table.count, 0);

    // Sixteen cards here plus the five added below make 21, too many for one play.
    std::vector<CardCode> tooMany = Naturals({3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6});
    for (int r : {7, 7, 7, 7, 8}) {
        tooMany.push_back(testing::Natural(r));
    }
    EXPECT_EQ(RecognisePlay(context, tooMany, table), 0);
    EXPECT_EQ(table.count, 0);

    // Five wild cards, four of rank 9 and one of rank 10, are more than the game's four.
    const std::vector<CardCode> fiveWild = WithWild(WithWild({}, 4, kNine), 1, 10);
    EXPECT_EQ(RecognisePlay(context, fiveWild, table), 0);

    // Each hand-built card is refused as a single and leaves the table empty.
    for (CardCode odd : {MakeCard(1, 0, 2, 1), MakeCard(1, 0, 18, 1), MakeCard(1, 1, 0, 1),
                         MakeCard(1, 2, 9, 1)}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(RecognisePlay(context, std::vector<CardCode>{odd}, table), 0);
        EXPECT_EQ(table.count, 0);
    }
}

}  // namespace
}  // namespace tw::rules

namespace tw::rules {
namespace {

using testing::Draw;

// Whether ranks (as read) have the shape of the kind; empty string when they do.
std::string ShapeFault(PlayKind kind, const std::vector<std::int16_t> &r, int ownRankBomb) {
    // Returns an empty string when the ranks fit the kind, and otherwise a short label for the
    // first rule they break.
    const auto n = static_cast<int>(r.size());
    // Checks that the entries in [from, to) all equal the first one.
    auto allEqual = [&](int from, int to) {
        return std::all_of(r.begin() + from, r.begin() + to, [&](int x) { return x == r[from]; });
    };
    // Units of `group` equal ranks rising by one from r[0], within 3..top.
    auto isRun = [&](int group, int units, int top) {
        // Unit u must hold group copies of r[0] + u. For example, group 2 and units 2 accept {3,
        // 3, 4, 4}. The range check then keeps the run's top unit at or below top.
        for (int u = 0; u < units; ++u) {
            for (int g = 0; g < group; ++g) {
                if (r[static_cast<std::size_t>(u * group + g)] != r[0] + u) {
                    return false;
                }
            }
        }
        return r[0] >= kLowestRank && r[0] + units - 1 <= top;
    };
    switch (kind) {
        case PlayKind::Single:
            return n == 1 ? "" : "single of several cards";
        case PlayKind::Pair:
            return n == 2 && r[0] == r[1] ? "" : "pair of two ranks";
        case PlayKind::Straight:
            // Five to twelve cards rising by one, ending no higher than the ace.
            return n >= 5 && n <= 12 && isRun(1, n, kAceRank) ? "" : "bad straight";
        case PlayKind::PairRun:
            // An even count of at least four, in pairs rising by one up to the ace.
            return n >= 4 && n % 2 == 0 && isRun(2, n / 2, kAceRank) ? "" : "bad pair run";
        case PlayKind::TripleWithSingle: {
            // Each unit is a triple plus one single, so 8 cards give 2 triples in entries 0 to 5
            // and singles in 6 and 7. A lone triple may be of 2s, but a longer run must stop at
            // the ace.
            const int units = n / 4;
            if (n % 4 != 0 || !isRun(3, units, units == 1 ? kTwoRank : kAceRank)) {
                return "bad triples";
            }
            // A single may not share a rank with any triple. {3, 3, 3, 3, 4, 4, 4, 6} fails
            // because its single 3 falls in the 3..4 range.
            for (int i = 3 * units; i < n; ++i) {
                if (r[static_cast<std::size_t>(i)] >= r[0] &&
                    r[static_cast<std::size_t>(i)] < r[0] + units) {
                    return "single of a triple's rank";
                }
            }
            return "";
        }
        case PlayKind::TripleWithPair:
            return n == 5 && allEqual(0, 3) && allEqual(3, 5) && r[0] != r[3] ? ""
                                                                              : "bad triple+pair";
        case PlayKind::FourWithTwo:
            // The four must be one rank no higher than the 2, and the two extra cards must differ
            // from each other and from that rank.
            return n == 6 && isRun(4, 1, kTwoRank) && r[4] != r[5] && r[4] != r[0] && r[5] != r[0]
                       ? ""
                       : "bad four with two";
        case PlayKind::SoftBomb:
            return n == 4 && isRun(4, 1, kTwoRank) ? "" : "bad soft bomb";
        case PlayKind::HardBomb:
            // A hard bomb may also be four cards that are not one rank, such as {3, 3, 9, 9}, when
            // the caller allows own-rank bombs.
            return n == 4 && (isRun(4, 1, kTwoRank) || ownRankBomb) ? "" : "bad hard bomb";
        case PlayKind::Rocket:
            // The two jokers may come in either order.
            return n == 2 && std::min(r[0], r[1]) == 16 && std::max(r[0], r[1]) == 17
                       ? ""
                       : "bad rocket";
        case PlayKind::RocketWithTwo: {
            // After sorting, the two jokers sit at the top. The other two must differ and lie
            // within the 3..2 range.
            std::vector<std::int16_t> sorted = r;
            std::sort(sorted.begin(), sorted.end());
            return n == 4 && sorted[2] == 16 && sorted[3] == 17 && sorted[0] != sorted[1] &&
                           sorted[0] >= kLowestRank && sorted[1] <= kTwoRank
                       ? ""
                       : "bad rocket with two";
        }
        default:
            return "unknown kind";
    }
}

// Takes its argument by value, so the caller's vector keeps its order.
std::vector<std::int16_t> Sorted(std::vector<std::int16_t> ranks) {
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

// Every reading uses exactly the selected cards and has the shape of its kind; the mask agrees.
void CheckReadings(const std::vector<CardCode> &cards, const RecogniseContext &context,
                   KindMask mask, const ReadingTable &table) {
    // ownRanks holds every card's own rank, and naturals holds only the non-wild ones. Both are
    // compared against each reading below.
    const int n = static_cast<int>(cards.size());
    std::vector<std::int16_t> naturals;
    std::vector<std::int16_t> ownRanks;
    int wild = 0;
    for (CardCode card : cards) {
        ownRanks.push_back(static_cast<std::int16_t>(RankOf(card)));
        if (IsWild(card)) {
            ++wild;
        } else {
            naturals.push_back(static_cast<std::int16_t>(RankOf(card)));
        }
    }
    // Asserted first so the row loops below stay inside the table.
    ASSERT_LE(table.count, kMaxReadings);
    // Rows past count must still hold the marks FillUntouched left, so recognition writes no
    // further than it counts.
    testing::ExpectRowsUntouchedFrom(table, table.count);
    KindMask kinds = 0;
    for (int i = 0; i < table.count; ++i) {
        SCOPED_TRACE("reading " + std::to_string(i));
        const Reading &row = table.rows[static_cast<std::size_t>(i)];
        const PlayKind kind = KindOf(row);
        kinds |= KindBit(kind);
        // Against a play, each reading must be that kind or a kind numbered 10 or higher.
        if (context.kindToBeat != PlayKind::None) {
            EXPECT_TRUE(kind == context.kindToBeat || KindNumber(kind) >= 10);
        }
        // Rank entries past the n selected cards must stay zero.
        for (int e = kFirstRankEntry + n; e < kReadingEntries; ++e) {
            EXPECT_EQ(row[static_cast<std::size_t>(e)], 0) << "entry " << e;
        }
        const std::vector<std::int16_t> wildReadings = testing::WildEntries(row);
        // Wild readings must be packed from kFirstWildEntry with no gap, and every entry after
        // them up to the ranks must be zero.
        for (std::size_t e = kFirstWildEntry + wildReadings.size(); e < kFirstRankEntry; ++e) {
            EXPECT_EQ(row[e], 0) << "gap in the wild readings";
        }
        for (std::int16_t reading : wildReadings) {
            EXPECT_TRUE(reading >= kLowestRank && reading <= kTwoRank) << reading;
        }
        const std::vector<std::int16_t> ranks = testing::RankEntries(row, n);
        std::vector<std::int16_t> expected = naturals;
        expected.insert(expected.end(), wildReadings.begin(), wildReadings.end());
        // Wild cards present but no readings listed means they keep their own ranks, so the ranks
        // are compared with ownRanks instead.
        const bool ownRanksKept = wildReadings.empty() && wild > 0;
        if (ownRanksKept) {
            // Wild cards at their own rank: a hard bomb with the game's count, or a pair.
            EXPECT_TRUE(kind == PlayKind::Pair ||
                        (kind == PlayKind::HardBomb && wild == context.wildCardCount));
            EXPECT_EQ(Sorted(ranks), Sorted(ownRanks));
        } else {
            EXPECT_EQ(static_cast<int>(wildReadings.size()), wild);
            EXPECT_EQ(Sorted(ranks), Sorted(expected));
        }
        // Own-rank bombs are allowed when the wild cards kept their ranks or number as many as the
        // game has.
        EXPECT_EQ(ShapeFault(kind, ranks, ownRanksKept || wild == context.wildCardCount), "");
    }
    // A table short of full must report exactly the kinds it holds. A full table may leave out of
    // the mask a kind whose rows are present, but it may never report a kind with no row.
    if (table.count < kMaxReadings) {
        EXPECT_EQ(mask, kinds);
    } else {
        EXPECT_EQ(mask & ~kinds, 0);
    }
}

TEST(RecognisePlay, ReadingsUseExactlyTheSelectedCards) {
    std::mt19937 rng(20240601);
    int recognised = 0;
    for (int round = 0; round < 20000; ++round) {
        // The game variant is drawn per round from the five variants.
        const testing::Game game = testing::RandomGame(rng, Draw(rng, 5));
        const std::vector<CardCode> cards = testing::RandomSelection(rng, game);
        if (cards.empty()) {
            continue;
        }
        static constexpr PlayKind kKinds[] = {PlayKind::Single,           PlayKind::Pair,
                                              PlayKind::Straight,         PlayKind::PairRun,
                                              PlayKind::TripleWithSingle, PlayKind::TripleWithPair,
                                              PlayKind::FourWithTwo,      PlayKind::SoftBomb};
        // In about one round of three, a kind from this list must be beaten; the rest are free
        // leads.
        const PlayKind kindToBeat =
            Draw(rng, 3) == 0 ? kKinds[Draw(rng, std::size(kKinds))] : PlayKind::None;
        const RecogniseContext context{kindToBeat, game.wildCardCount, game.wildRank};
        ReadingTable table;
        testing::FillUntouched(table);
        const KindMask mask = RecognisePlay(context, cards, table);
        SCOPED_TRACE("round " + std::to_string(round));
        CheckReadings(cards, context, mask, table);
        recognised += mask != 0;
        // Stops at the first failing round so one fault does not bury the output under thousands
        // of repeats.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // The generator must reach plays, or the loop proves nothing.
    EXPECT_GT(recognised, 2000);
}

TEST(RecognisePlay, AnyCardsStayInsideTheTable) {
    std::mt19937 rng(7);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<CardCode> cards = testing::AnyCards(rng);
        // The offsets below zero put negative kinds, wild counts and wild ranks into the context,
        // alongside values past the valid ones.
        const RecogniseContext context{static_cast<PlayKind>(Draw(rng, 17) - 2), Draw(rng, 7) - 1,
                                       Draw(rng, 21) - 1};
        ReadingTable table;
        testing::FillUntouched(table);
        const KindMask mask = RecognisePlay(context, cards, table);
        ASSERT_GE(table.count, 0);
        ASSERT_LE(table.count, kMaxReadings);
        // A nonzero mask needs at least one reading behind it.
        EXPECT_TRUE(mask == 0 || table.count > 0);
        testing::ExpectRowsUntouchedFrom(table, table.count);
    }
}

}  // namespace
}  // namespace tw::rules

namespace tw::rules {
namespace {

TEST(SearchRuns, AnyHistogramAndShapeStayInsideTheTable) {
    std::mt19937 rng(13);
    for (int round = 0; round < 20000; ++round) {
        Histogram h{};
        for (std::int16_t &count : h) {
            // Counts may come out negative, a case no dealt hand produces.
            count = static_cast<std::int16_t>(testing::Draw(rng, 9) - 2);
        }
        // Every field of the shape is random too, some of them below zero.
        const RunShape shape{static_cast<PlayKind>(testing::Draw(rng, 14)), testing::Draw(rng, 6),
                             testing::Draw(rng, 3) - 1, testing::Draw(rng, 22) - 1,
                             testing::Draw(rng, 25) - 2};
        ReadingTable table;
        testing::FillUntouched(table);
        // The table starts anywhere from empty to full, so the search must respect rows already
        // taken.
        table.count = static_cast<std::int16_t>(testing::Draw(rng, kMaxReadings + 1));
        const int before = table.count;
        SearchRuns(shape, h, table);
        // The search may only add rows, never drop any, and must stop at kMaxReadings without
        // touching rows past its count.
        ASSERT_GE(table.count, before);
        ASSERT_LE(table.count, kMaxReadings);
        testing::ExpectRowsUntouchedFrom(table, table.count);
    }
}

}  // namespace
}  // namespace tw::rules
