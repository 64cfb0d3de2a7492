// Tests of recognition: the listed shapes, the order and the limit of readings, and properties
// over seeded random selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "cards/rules/recognise.h"
#include "rules_test_support.h"

namespace tw::rules {
namespace {

using testing::ExpectedReading;
using testing::Naturals;
using testing::RowOf;
using testing::Wild;
using testing::WithWild;

constexpr int kNine = 9;

struct Case {
    std::string name;
    std::vector<CardCode> cards;
    PlayKind kindToBeat;
    int wildCardCount;
    int mask;
    std::vector<ExpectedReading> readings;
    int wildRank = kNine;
};

void ExpectRecognised(const Case &c) {
    SCOPED_TRACE(c.name);
    ReadingTable table;
    const KindMask mask = RecognisePlay({c.kindToBeat, c.wildCardCount, c.wildRank}, c.cards, table);
    EXPECT_EQ(mask, c.mask);
    ASSERT_EQ(table.count, static_cast<int>(c.readings.size()));
    for (std::size_t i = 0; i < c.readings.size(); ++i) {
        SCOPED_TRACE("reading " + std::to_string(i));
        EXPECT_EQ(table.rows[i], RowOf(c.readings[i]));
    }
}

KindMask Bit(PlayKind kind) { return KindBit(kind); }

TEST(RecognisePlay, ShapesOfTheRuleSet) {
    using enum PlayKind;
    const std::vector<Case> cases = {
        {"three of a kind alone", Naturals({7, 7, 7}), None, 0, 0, {}},
        {"natural triple with a pair", Naturals({7, 7, 7, 9, 9}), None, 0, 0, {}},
        {"three wild cards with a pair", WithWild(Naturals({5, 5}), 3, kNine), None, 3,
         Bit(TripleWithPair),
         {{TripleWithPair, {9, 9, 9}, {9, 9, 9, 5, 5}}}},
        {"straight 3..7", Naturals({3, 4, 5, 6, 7}), None, 0, Bit(Straight),
         {{Straight, {}, {3, 4, 5, 6, 7}}}},
        {"straight 10..A", Naturals({10, 11, 12, 13, 14}), None, 0, Bit(Straight),
         {{Straight, {}, {10, 11, 12, 13, 14}}}},
        {"no straight through the 2", Naturals({11, 12, 13, 14, 15}), None, 0, 0, {}},
        {"no straight of 13 cards", Naturals({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}), None,
         0, 0, {}},
        {"longest straight", Naturals({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), None, 0,
         Bit(Straight),
         {{Straight, {}, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}}},
        {"two pairs form a run", Naturals({3, 3, 4, 4}), None, 0, Bit(PairRun),
         {{PairRun, {}, {3, 3, 4, 4}}}},
        {"pair run may not reach the 2", Naturals({14, 14, 15, 15}), None, 0, 0, {}},
        {"bomb test comes first", WithWild(Naturals({3, 3, 3}), 1, kNine), None, 2,
         Bit(SoftBomb),
         {{SoftBomb, {3}, {3, 3, 3, 3}}}},
        {"wild cards as many as the game's make a hard bomb", WithWild(Naturals({3, 3}), 2, kNine),
         None, 2, Bit(HardBomb),
         {{HardBomb, {}, {3, 3, 9, 9}}}},
        {"four natural cards", Naturals({15, 15, 15, 15}), Straight, 0, Bit(HardBomb),
         {{HardBomb, {}, {15, 15, 15, 15}}}},
        {"four wild cards of a four-wild game", WithWild({}, 4, kNine), None, 4, Bit(HardBomb),
         {{HardBomb, {9, 9, 9, 9}, {9, 9, 9, 9}}}},
        {"four wild cards read as 3s", WithWild({}, 4, kNine), None, 3, Bit(SoftBomb),
         {{SoftBomb, {3, 3, 3, 3}, {3, 3, 3, 3}}}},
        {"triple of 3s with a 5", Naturals({3, 3, 3, 5}), None, 0, Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 5}}}},
        {"triple of 2s with a 5", Naturals({15, 15, 15, 5}), None, 0, Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {15, 15, 15, 5}}}},
        {"plane with a pair as singles", Naturals({3, 3, 3, 4, 4, 4, 5, 5}), None, 0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 4, 4, 4, 5, 5}}}},
        {"run leaving a natural of its rank", Naturals({3, 3, 3, 3, 4, 4, 4, 6}), None, 0, 0, {}},
        {"plane of 2s is no play", Naturals({14, 14, 14, 15, 15, 15, 3, 4}), None, 0, 0, {}},
        {"two ways to read four triples", Naturals({3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}), None, 0,
         Bit(TripleWithSingle),
         {{TripleWithSingle, {}, {3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
          {TripleWithSingle, {}, {4, 4, 4, 5, 5, 5, 6, 6, 6, 3, 3, 3}}}},
        {"four with two", Naturals({5, 5, 5, 5, 7, 8}), None, 0, Bit(FourWithTwo),
         {{FourWithTwo, {}, {5, 5, 5, 5, 7, 8}}}},
        {"four with a pair", Naturals({5, 5, 5, 5, 7, 7}), None, 0, 0, {}},
        {"four with both jokers", Naturals({5, 5, 5, 5, 16, 17}), None, 0, Bit(FourWithTwo),
         {{FourWithTwo, {}, {5, 5, 5, 5, 16, 17}}}},
        {"four wild cards with 7 and 9", WithWild(Naturals({7, 9}), 4, 12), None, 4,
         Bit(FourWithTwo) | Bit(PairRun) | Bit(Straight),
         {{FourWithTwo, {12, 12, 12, 12}, {12, 12, 12, 12, 7, 9}},
          {PairRun, {7, 8, 8, 9}, {7, 7, 8, 8, 9, 9}},
          {Straight, {4, 5, 6, 8}, {4, 5, 6, 7, 8, 9}},
          {Straight, {5, 6, 8, 10}, {5, 6, 7, 8, 9, 10}},
          {Straight, {6, 8, 10, 11}, {6, 7, 8, 9, 10, 11}},
          {Straight, {8, 10, 11, 12}, {7, 8, 9, 10, 11, 12}}},
         12},
        {"four wild cards with 7 and 9 against four with two", WithWild(Naturals({7, 9}), 4, 12),
         FourWithTwo, 4, Bit(FourWithTwo),
         {{FourWithTwo, {12, 12, 12, 12}, {12, 12, 12, 12, 7, 9}}},
         12},
        {"nine readings of four wild cards and 7..10", WithWild(Naturals({7, 8, 9, 10}), 4, 15),
         None, 4, Bit(TripleWithSingle) | Bit(PairRun) | Bit(Straight),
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
        {"rocket with two", Naturals({16, 17, 5, 9}), Single, 0, Bit(Rocket),
         {{RocketWithTwo, {}, {16, 17, 5, 9}}}},
        {"rocket with a pair", Naturals({16, 17, 5, 5}), None, 0, 0, {}},
        {"rocket", Naturals({17, 16}), HardBomb, 0, Bit(Rocket), {{Rocket, {}, {17, 16}}}},
        {"wild single against a single", WithWild({}, 1, kNine), Single, 1, Bit(Single),
         {{Single, {9}, {9}}}},
        {"single against a pair", Naturals({5}), Pair, 0, 0, {}},
        {"two different natural ranks", Naturals({5, 6}), None, 0, 0, {}},
        {"a joker and a wild card", WithWild(Naturals({16}), 1, kNine), None, 1, 0, {}},
        {"a joker and a natural card", Naturals({17, 15}), None, 0, 0, {}},
        {"natural and wild card pair", WithWild(Naturals({7}), 1, kNine), Pair, 1, Bit(Pair),
         {{Pair, {7}, {7, 7}}}},
        {"two wild cards pair at their own rank", WithWild({}, 2, kNine), None, 2, Bit(Pair),
         {{Pair, {9, 9}, {9, 9}}}},
        {"a pair against a straight", WithWild(Naturals({7}), 1, kNine), Straight, 1, 0, {}},
        {"bomb against a straight", WithWild(Naturals({6, 6}), 2, kNine), Straight, 4,
         Bit(SoftBomb),
         {{SoftBomb, {6, 6}, {6, 6, 6, 6}}}},
        {"straight with a gap filled", WithWild(Naturals({3, 4, 6, 7}), 1, kNine), Straight, 1,
         Bit(Straight),
         {{Straight, {5}, {3, 4, 5, 6, 7}}}},
        {"left-over wild card becomes the lowest free single", WithWild(Naturals({5, 5, 5, 5, 7}),
                                                                        1, kNine),
         None, 4, Bit(FourWithTwo),
         {{FourWithTwo, {3}, {5, 5, 5, 5, 7, 3}}}},
        {"triple with pair needs kind 0 or 7", WithWild(Naturals({5, 5}), 3, kNine), Straight, 3,
         0, {}},
    };
    for (const Case &c : cases) {
        ExpectRecognised(c);
    }
}

TEST(RecognisePlay, TheTableFillsAtTenReadingsAndLeavesThatKindOut) {
    // Five straights of five from a 7 and four wild cards; two rows are already taken, so the
    // table fills at the 10th reading and the search answers false.
    Histogram h{};
    h[0] = 4;
    h[7] = 1;
    ReadingTable table;
    table.count = 7;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, kMaxReadings);
    EXPECT_EQ(table.rows[9], RowOf({PlayKind::Straight, {5, 6, 8, 9}, {5, 6, 7, 8, 9}}));

    table.count = 5;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, kMaxReadings);  // even when the last start fills it
    table.count = 4;
    EXPECT_TRUE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
    EXPECT_EQ(table.count, 9);
    table.count = kMaxReadings;
    EXPECT_FALSE(SearchRuns({PlayKind::Straight, 1, 0, 5, kAceRank}, h, table));
}

TEST(RecognisePlay, SelectionsOutsideTheGameAreNoPlay) {
    ReadingTable table;
    table.count = 3;
    const RecogniseContext context{PlayKind::None, 4, kNine};
    EXPECT_EQ(RecognisePlay(context, {}, table), 0);
    EXPECT_EQ(table.count, 0);

    std::vector<CardCode> tooMany = Naturals({3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6});
    for (int r : {7, 7, 7, 7, 8}) {
        tooMany.push_back(testing::Natural(r));
    }
    EXPECT_EQ(RecognisePlay(context, tooMany, table), 0);
    EXPECT_EQ(table.count, 0);

    const std::vector<CardCode> fiveWild = WithWild(WithWild({}, 4, kNine), 1, 10);
    EXPECT_EQ(RecognisePlay(context, fiveWild, table), 0);

    for (CardCode odd : {MakeCard(1, 0, 2, 1), MakeCard(1, 0, 18, 1), MakeCard(1, 1, 0, 1),
                         MakeCard(1, 2, 9, 1)}) {
        SCOPED_TRACE(odd);
        EXPECT_EQ(RecognisePlay(context, std::vector<CardCode>{odd}, table), 0);
        EXPECT_EQ(table.count, 0);
    }
}

}  // namespace
}  // namespace tw::rules
