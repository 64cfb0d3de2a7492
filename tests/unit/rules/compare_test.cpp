// Tests of the comparison of a reading with the play to beat.
#include "cards/rules/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rules_test_support.h"

namespace tw::rules {
namespace {

// One play as BeatsPlay takes it: its kind and its ranks.
struct Play {
    PlayKind kind;
    std::vector<std::int16_t> ranks;
};

// Plays of one kind compare by key only when their card counts match, so a longer straight or pair
// run never beats a shorter one. Where both planes hold 4, 5 and 6 three times, both keys are 6
// and neither beats. Hard bombs beat every soft bomb, rockets beat hard bombs, and a rocket with
// two falls to a soft bomb or a plain rocket. Against a free lead only a bomb beats.
TEST(BeatsPlay, OrderOfPlays) {
    using enum PlayKind;
    const struct {
        std::string name;
        Play play;
        Play last;
        bool beats;
    } cases[] = {
        {"2 on A", {Single, {15}}, {Single, {14}}, true},
        {"A on A", {Single, {14}}, {Single, {14}}, false},
        {"big joker on small joker", {Single, {17}}, {Single, {16}}, true},
        {"straight one higher", {Straight, {4, 5, 6, 7, 8}}, {Straight, {3, 4, 5, 6, 7}}, true},
        {"longer straight", {Straight, {4, 5, 6, 7, 8, 9}}, {Straight, {3, 4, 5, 6, 7}}, false},
        {"triple decides, not the single",
         {TripleWithSingle, {5, 5, 5, 3}},
         {TripleWithSingle, {4, 4, 4, 13}},
         true},
        {"single does not lift a lower triple",
         {TripleWithSingle, {4, 4, 4, 15}},
         {TripleWithSingle, {5, 5, 5, 3}},
         false},
        {"highest rank three times is the key",
         {TripleWithSingle, {4, 4, 4, 5, 5, 5, 6, 6, 6, 3, 3, 3}},
         {TripleWithSingle, {3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}},
         false},
        {"plane one higher",
         {TripleWithSingle, {5, 5, 5, 6, 6, 6, 3, 4}},
         {TripleWithSingle, {4, 4, 4, 5, 5, 5, 15, 17}},
         true},
        {"four with two by its four",
         {FourWithTwo, {5, 5, 5, 5, 13, 14}},
         {FourWithTwo, {4, 4, 4, 4, 15, 16}},
         true},
        {"triple with pair never beats its kind",
         {TripleWithPair, {9, 9, 9, 14, 14}},
         {TripleWithPair, {9, 9, 9, 3, 3}},
         false},
        {"pair run of other length", {PairRun, {5, 5, 6, 6, 7, 7}}, {PairRun, {3, 3, 4, 4}}, false},
        {"soft bomb on straight", {SoftBomb, {3, 3, 3, 3}}, {Straight, {10, 11, 12, 13, 14}}, true},
        {"soft bomb of A on hard bomb of 3",
         {SoftBomb, {14, 14, 14, 14}},
         {HardBomb, {3, 3, 3, 3}},
         false},
        {"hard bomb of 3 on soft bomb of A",
         {HardBomb, {3, 3, 3, 3}},
         {SoftBomb, {14, 14, 14, 14}},
         true},
        {"hard bomb of 5 on hard bomb of 4",
         {HardBomb, {5, 5, 5, 5}},
         {HardBomb, {4, 4, 4, 4}},
         true},
        {"soft bombs by rank", {SoftBomb, {6, 6, 6, 6}}, {SoftBomb, {6, 6, 6, 6}}, false},
        {"rocket on hard bomb of 2", {Rocket, {16, 17}}, {HardBomb, {15, 15, 15, 15}}, true},
        {"hard bomb of 2 on rocket", {HardBomb, {15, 15, 15, 15}}, {Rocket, {16, 17}}, false},
        {"rocket on rocket", {Rocket, {16, 17}}, {Rocket, {16, 17}}, false},
        {"rocket with two on a single", {RocketWithTwo, {16, 17, 3, 4}}, {Single, {3}}, false},
        {"soft bomb on rocket with two",
         {SoftBomb, {3, 3, 3, 3}},
         {RocketWithTwo, {16, 17, 5, 9}},
         true},
        {"rocket on rocket with two", {Rocket, {16, 17}}, {RocketWithTwo, {16, 17, 5, 9}}, true},
        {"rocket with two on its kind",
         {RocketWithTwo, {16, 17, 5, 9}},
         {RocketWithTwo, {16, 17, 3, 4}},
         false},
        {"single on a pair", {Single, {15}}, {Pair, {3, 3}}, false},
        {"bomb with nothing on the table", {HardBomb, {5, 5, 5, 5}}, {None, {}}, true},
        {"single on a free lead", {Single, {5}}, {None, {}}, false},
        {"empty plays of one kind", {Single, {}}, {Single, {}}, false},
        {"kinds off the scale",
         {static_cast<PlayKind>(20), {5}},
         {static_cast<PlayKind>(20), {4}},
         false},
    };
    // Each case is traced by its name, so a failing row is identified without counting rows.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BeatsPlay(c.play.ranks, c.play.kind, c.last.ranks, c.last.kind), c.beats);
    }
}

// The ranks count in any order, and both lists stay as the caller gave them.
TEST(BeatsPlay, ReadsRanksInAnyOrderAndLeavesThemAsGiven) {
    using enum PlayKind;
    const struct {
        std::string name;
        PlayKind kind;
        std::vector<std::int16_t> play;
        std::vector<std::int16_t> last;
        bool beats;
    } cases[] = {
        {"plane with its triples apart",
         TripleWithSingle,
         {3, 6, 5, 6, 4, 5, 6, 5},
         {15, 4, 5, 4, 17, 5, 4, 5},
         true},
        {"four with two, the four last",
         FourWithTwo,
         {13, 14, 5, 5, 5, 5},
         {4, 15, 4, 16, 4, 4},
         true},
        {"rising straight over a falling one", Straight, {4, 5, 6, 7, 8}, {7, 6, 5, 4, 3}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Copies are handed over so that the lists can afterwards be compared with the originals,
        // proving BeatsPlay and IsLegalReading reorder nothing they are given.
        std::vector<std::int16_t> play = c.play;
        std::vector<std::int16_t> last = c.last;
        EXPECT_EQ(BeatsPlay(play, c.kind, last, c.kind), c.beats);
        // With the same kind on both sides, a legal reading is exactly one that beats the last
        // play.
        EXPECT_EQ(IsLegalReading(play, c.kind, last, c.kind), c.beats);
        EXPECT_EQ(play, c.play);
        EXPECT_EQ(last, c.last);

        // Sorted descending, the same ranks must give the same key and verdict, so the result
        // cannot depend on the order the cards came in.
        std::ranges::sort(play, std::greater{});
        std::ranges::sort(last, std::greater{});
        EXPECT_EQ(ComparisonKey(c.kind, c.play), ComparisonKey(c.kind, play));
        EXPECT_EQ(BeatsPlay(play, c.kind, last, c.kind), c.beats);
    }
}

// The key of a plane is its highest triple, 6 here, and a four with two is keyed by its four, 4
// rather than the attached 16.
TEST(BeatsPlay, KeysAndLegality) {
    const std::vector<std::int16_t> plane = {6, 6, 6, 5, 5, 5, 4, 4, 4, 3, 3, 3};
    EXPECT_EQ(ComparisonKey(PlayKind::TripleWithSingle, plane), 6);
    EXPECT_EQ(ComparisonKey(PlayKind::FourWithTwo, std::vector<std::int16_t>{16, 15, 4, 4, 4, 4}),
              4);
    // Kinds 5 and 9 are ordered like their neighbours though nothing produces them.
    EXPECT_EQ(ComparisonKey(static_cast<PlayKind>(9), std::vector<std::int16_t>{9, 7, 7, 7, 7, 3}),
              7);
    EXPECT_EQ(ComparisonKey(static_cast<PlayKind>(5), std::vector<std::int16_t>{9, 9, 9}), 9);
    // A reading with no rank three times still gets a key, here its highest rank 9, and an empty
    // reading gets 0.
    EXPECT_EQ(ComparisonKey(PlayKind::TripleWithSingle, std::vector<std::int16_t>{9, 8}), 9);
    EXPECT_EQ(ComparisonKey(PlayKind::Single, std::vector<std::int16_t>{}), 0);

    const std::vector<std::int16_t> play = {5};
    const std::vector<std::int16_t> none;
    // A single is legal against no play at all, although BeatsPlay says a single does not beat a
    // free lead.
    EXPECT_TRUE(IsLegalReading(play, PlayKind::Single, none, PlayKind::None));
    const std::vector<std::int16_t> last = {6};
    EXPECT_FALSE(IsLegalReading(play, PlayKind::Single, last, PlayKind::Single));
}

// Any lengths, ranks and kinds, off the scale included, must keep the order consistent; the fixed
// seed makes any failing round reproducible.
TEST(BeatsPlay, AnyRanksAndKinds) {
    std::mt19937 rng(11);
    for (int round = 0; round < 5000; ++round) {
        std::vector<std::int16_t> play(static_cast<std::size_t>(testing::Draw(rng, 22)));
        std::vector<std::int16_t> last(static_cast<std::size_t>(testing::Draw(rng, 22)));
        for (auto &rank : play) {
            // The played ranks take any 16-bit value, negatives included, while the ranks to beat
            // stay small.
            rank = static_cast<std::int16_t>(rng());
        }
        for (auto &rank : last) {
            rank = static_cast<std::int16_t>(testing::Draw(rng, 20));
        }
        const auto playKind = static_cast<PlayKind>(testing::Draw(rng, 16) - 1);
        const auto lastKind = static_cast<PlayKind>(testing::Draw(rng, 16) - 1);
        const bool beats = BeatsPlay(play, playKind, last, lastKind);
        // Nothing beats itself, and two plays never beat each other.
        EXPECT_FALSE(beats && BeatsPlay(last, lastKind, play, playKind));
        // A play compared with itself never beats, whatever its kind or ranks.
        EXPECT_FALSE(BeatsPlay(play, playKind, play, playKind));
    }
}

}  // namespace
}  // namespace tw::rules
