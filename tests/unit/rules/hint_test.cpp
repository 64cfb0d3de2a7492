// Tests of the hint search and of the cards one hint press raises.
#include "cards/rules/hint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "cards/rules/arrange.h"
#include "cards/rules/compare.h"
#include "cards/rules/recognise.h"
#include "hint_reference.h"
#include "rules_test_support.h"

namespace tw::rules {
namespace {

using testing::ExpectedReading;
using testing::Natural;
using testing::Naturals;
using testing::RowOf;
using testing::Wild;
using testing::WithWild;

// One row of the ordered-candidate table: the play to beat, the hand, the wild rank and the
// candidates BuildHints must write, in order. In each expected reading the middle list holds the
// ranks the wild cards stand for, and it is empty when wild cards play at their own rank.
struct HintCase {
    std::string name;
    PlayKind kindToBeat;
    std::vector<std::int16_t> ranksToBeat;
    std::vector<CardCode> hand;
    int wildRank;
    std::vector<ExpectedReading> candidates;
};

TEST(BuildHints, CandidatesInOrder) {
    using enum PlayKind;
    // Each case is traced by hand. For example, against a single 9 the hand 3, 10, small joker,
    // big joker gives 10, 15 and 16, and the 3 is left out. With wild rank 4, two wild cards make
    // only a pair of 4s, which cannot beat 5s, so that case expects nothing. With four wild 7s and
    // a natural 5, the soft bomb uses three wilds as 5s and the hard bomb is 7777.
    const std::vector<HintCase> cases = {
        {"singles up to the jokers",
         Single,
         {9},
         Naturals({3, 10, 15, 16}),
         5,
         {{Single, {}, {10}}, {Single, {}, {15}}, {Single, {}, {16}}}},
        {"a wild card makes a pair with a natural card",
         Pair,
         {7, 7},
         WithWild(Naturals({8, 13, 13}), 1, 5),
         5,
         {{Pair, {8}, {8, 8}}, {Pair, {}, {13, 13}}}},
        {"straights with the wild card as 8",
         Straight,
         {3, 4, 5, 6, 7},
         WithWild(Naturals({4, 5, 6, 7, 9}), 1, 12),
         12,
         {{Straight, {8}, {4, 5, 6, 7, 8}}, {Straight, {8}, {5, 6, 7, 8, 9}}}},
        {"no higher hard bomb", HardBomb, {9, 9, 9, 9}, Naturals({3, 3, 3, 3, 16, 10, 10}), 5, {}},
        {"a higher hard bomb and the rocket",
         HardBomb,
         {9, 9, 9, 9},
         Naturals({3, 3, 3, 3, 16, 17, 10, 10, 10, 10}),
         5,
         {{HardBomb, {}, {10, 10, 10, 10}}, {Rocket, {}, {16, 17}}}},
        {"nothing beats a rocket", Rocket, {16, 17}, Naturals({15, 15, 15, 15}), 5, {}},
        {"nothing answers a rocket with two",
         RocketWithTwo,
         {16, 17, 3, 4},
         Naturals({15, 15, 15, 15}),
         5,
         {}},
        {"two wild cards pair at the wild rank",
         Pair,
         {5, 5},
         WithWild(Naturals({3, 4}), 2, 9),
         9,
         {{Pair, {}, {9, 9}}}},
        {"two wild cards of a lower rank do not",
         Pair,
         {5, 5},
         WithWild(Naturals({3, 4}), 2, 4),
         4,
         {}},
        {"soft bombs below, then hard bombs",
         TripleWithSingle,
         {14, 14, 14, 3},
         WithWild(Naturals({6, 6, 8, 8, 8, 8}), 2, 11),
         11,
         {{SoftBomb, {6, 6}, {6, 6, 6, 6}}, {HardBomb, {}, {8, 8, 8, 8}}}},
        {"four wild cards are a hard bomb, not a soft one",
         Single,
         {17},
         WithWild(Naturals({5}), 4, 7),
         7,
         {{SoftBomb, {5, 5, 5}, {5, 5, 5, 5}}, {HardBomb, {}, {7, 7, 7, 7}}}},
        {"a triple takes a single of another rank",
         TripleWithSingle,
         {4, 4, 4, 13},
         Naturals({5, 5, 5, 5, 8}),
         3,
         {{TripleWithSingle, {}, {5, 5, 5, 8}}, {HardBomb, {}, {5, 5, 5, 5}}}},
        {"a plane takes no single of its own ranks",
         TripleWithSingle,
         {3, 4, 4, 4, 5, 5, 5, 8},
         Naturals({6, 6, 6, 6, 7, 7, 7, 9, 10}),
         3,
         {{TripleWithSingle, {}, {6, 6, 6, 7, 7, 7, 9, 10}}, {HardBomb, {}, {6, 6, 6, 6}}}},
        {"wild singles avoid the four's rank",
         FourWithTwo,
         {3, 3, 3, 3, 8, 9},
         WithWild(Naturals({4, 4, 4, 4}), 2, 12),
         12,
         {{FourWithTwo, {3, 5}, {4, 4, 4, 4, 3, 5}}, {HardBomb, {}, {4, 4, 4, 4}}}},
        {"a lone triple of 2s is allowed",
         TripleWithSingle,
         {14, 14, 14, 3},
         Naturals({15, 15, 15, 3}),
         5,
         {{TripleWithSingle, {}, {15, 15, 15, 3}}}},
        {"no rank three times starts at 3",
         TripleWithSingle,
         {9, 9, 10, 10},
         Naturals({3, 3, 3, 4}),
         5,
         {{TripleWithSingle, {}, {3, 3, 3, 4}}}},
        {"a free lead offers bombs and the rocket",
         None,
         {},
         Naturals({5, 5, 5, 5, 16, 17}),
         3,
         {{HardBomb, {}, {5, 5, 5, 5}}, {Rocket, {}, {16, 17}}}},
    };
    // SCOPED_TRACE puts the case name on any failure inside the loop, so a broken case can be
    // found among the many.
    for (const HintCase &c : cases) {
        SCOPED_TRACE(c.name);
        HintTable table;
        // Marks every row, so that after the call the rows past the count can be checked as never
        // written.
        testing::FillUntouched(table);
        BuildHints(c.kindToBeat, c.ranksToBeat, c.hand, c.wildRank, table);
        // ASSERT rather than EXPECT, because the loop below indexes rows by the expected size.
        ASSERT_EQ(table.count, static_cast<int>(c.candidates.size()));
        for (std::size_t i = 0; i < c.candidates.size(); ++i) {
            SCOPED_TRACE("candidate " + std::to_string(i));
            EXPECT_EQ(table.rows[i], RowOf(c.candidates[i]));
        }
        // BuildHints must write no row at or past the count it reports.
        testing::ExpectRowsUntouchedFrom(table, table.count);
    }
}

// The hand holds thirteen naturals that beat a single 3 (4 to 8 and 10 to 17, with no 9). It also
// holds three wild cards of rank 9, so any rank held once can become a soft bomb. Rows 0 to 12 are
// the thirteen singles, ending at 17. Rows 13 to 20 are eight soft bombs: 3 to 8, then 10 and 11.
// The soft bombs for 12 to 15 are cut off, yet row 21 still holds the rocket.
TEST(BuildHints, StopsAtTwentyOneAndStillOffersTheRocket) {
    // Thirteen singles from 4 up and a soft bomb for each rank the three wild cards can complete.
    const std::vector<CardCode> hand =
        WithWild(Naturals({3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}), 3, 9);
    HintTable table;
    BuildHints(PlayKind::Single, std::vector<std::int16_t>{3}, hand, 9, table);
    ASSERT_EQ(table.count, kMaxHints);
    EXPECT_EQ(table.rows[12], RowOf({PlayKind::Single, {}, {17}}));
    EXPECT_EQ(table.rows[13], RowOf({PlayKind::SoftBomb, {3, 3, 3}, {3, 3, 3, 3}}));
    EXPECT_EQ(table.rows[20], RowOf({PlayKind::SoftBomb, {11, 11, 11}, {11, 11, 11, 11}}));
    EXPECT_EQ(table.rows[21], RowOf({PlayKind::Rocket, {}, {16, 17}}));
}

// Each malformed input must give an empty table rather than a partial one.
TEST(BuildHints, InputsFromOutsideTheGame) {
    HintTable table;
    // Twenty-one cards, one more than any dealt hand in these tests, gives no candidate.
    const std::vector<CardCode> tooMany(21, Natural(5));
    BuildHints(PlayKind::Single, std::vector<std::int16_t>{3}, tooMany, 9, table);
    EXPECT_EQ(table.count, 0);
    // Four wild cards of rank 9 plus one of rank 10 make five wild cards, and the search refuses
    // them.
    const std::vector<CardCode> fiveWild = WithWild(WithWild({}, 4, 9), 1, 10);
    BuildHints(PlayKind::Single, std::vector<std::int16_t>{3}, fiveWild, 9, table);
    EXPECT_EQ(table.count, 0);
    // A play to beat of twenty-one ranks is refused in the same way.
    const std::vector<std::int16_t> longPlay(21, 3);
    BuildHints(PlayKind::Single, longPlay, Naturals({5}), 9, table);
    EXPECT_EQ(table.count, 0);
    // A rank below the scale does not start the search below 3, and an empty play to beat of
    // its own kind gives no candidate of that kind.
    BuildHints(PlayKind::Single, std::vector<std::int16_t>{-40}, Naturals({3}), 9, table);
    // Against a rank of -40, the natural 3 is still the lowest candidate offered.
    ASSERT_EQ(table.count, 1);
    EXPECT_EQ(table.rows[0], RowOf({PlayKind::Single, {}, {3}}));
    BuildHints(PlayKind::Straight, {}, Naturals({3, 4, 5, 6, 7}), 9, table);
    EXPECT_EQ(table.count, 0);
}

// Copies the first count entries of a press, so that whole presses compare as vectors.
std::vector<int> Positions(const HintPress &press) {
    return {press.positions.begin(), press.positions.begin() + press.count};
}

// In each call, the second argument is the number of cards in the play to beat. The positions
// index the hand passed as the third argument.
TEST(CardsRaisedByHint, PositionsOfOnePress) {
    // Hand in rank arrangement: small joker, 2, 10, 3.
    const std::vector<CardCode> singles = Naturals({16, 15, 10, 3});
    // The hand is small joker, 2, 10, 3, so the single 10 sits at position 2.
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Single, {}, {10}}), 1, singles)),
              std::vector<int>{2});
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Single, {}, {16}}), 1, singles)),
              std::vector<int>{0});

    // The natural 8 at position 3 fills the first 8 of the pair, and the wild card at position 0
    // fills the second.
    const std::vector<CardCode> pair = {Wild(5), Natural(13, 0), Natural(13, 1), Natural(8)};
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Pair, {8}, {8, 8}}), 2, pair)),
              (std::vector<int>{3, 0}));

    // A natural card of the wild rank goes where the candidate has that rank; the wild card
    // fills the rank that is missing.
    const std::vector<CardCode> straight = {Wild(9, 0),  Natural(15), Natural(12),
                                            Natural(11), Natural(10), Natural(9, 1)};
    // Positions follow the candidate's ranks 9 to 13. The natural 9 at position 5 takes rank 9,
    // and the wild card at position 0 takes the missing 13.
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Straight, {13}, {9, 10, 11, 12, 13}}), 5,
                                          straight)),
              (std::vector<int>{5, 4, 3, 2, 0}));

    // Bombs raise four cards and the rocket two, whatever the play to beat held.
    const std::vector<CardCode> bombs = WithWild(Naturals({17, 16, 6, 6}), 2, 3);
    // The two wild cards move to the front, so the natural cards shift to positions 2 to 5.
    std::vector<CardCode> wildFirst = {bombs[4], bombs[5], bombs[0], bombs[1], bombs[2], bombs[3]};
    // The natural 6s at positions 4 and 5 come first, then the wild cards at 0 and 1. Four cards
    // are raised although the play to beat had one.
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::SoftBomb, {6, 6}, {6, 6, 6, 6}}), 1,
                                          wildFirst)),
              (std::vector<int>{4, 5, 0, 1}));
    // The rocket raises 16 then 17. After the reordering they sit at positions 3 and 2, and the
    // play count of 8 is ignored.
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Rocket, {}, {16, 17}}), 8, wildFirst)),
              (std::vector<int>{3, 2}));

    // Cards the hand does not hold are not raised; nothing outside the hand is touched.
    EXPECT_EQ(Positions(CardsRaisedByHint(RowOf({PlayKind::Pair, {}, {14, 14}}), 2, singles)),
              std::vector<int>{});
    // A play count of 99 does not make a single raise more than one card.
    EXPECT_EQ(CardsRaisedByHint(RowOf({PlayKind::Single, {}, {3}}), 99, singles).count, 1);
    const std::vector<CardCode> tooMany(21, Natural(5));
    // An oversized hand gives an empty press, just as BuildHints refuses it.
    EXPECT_EQ(CardsRaisedByHint(RowOf({PlayKind::Single, {}, {5}}), 1, tooMany).count, 0);
}

// ---------------------------------------------------------------- seeded deals

using testing::Draw;

// The play on the table, with its ranks sorted ascending.
struct PlayToBeat {
    PlayKind kind;
    std::vector<std::int16_t> ranks;
};

// A play of a common kind built from the cards that are not in the hand and not wild.
std::optional<PlayToBeat> RandomPlayToBeat(std::mt19937 &rng, const std::array<int, 18> &spare) {
    // spare is indexed by rank and counts the cards still available outside the hand.
    auto has = [&](int rank, int n) { return spare[static_cast<std::size_t>(rank)] >= n; };
    // Picks a length in [minUnits, maxUnits]. It lists every start whose consecutive ranks all
    // have `group` spare cards without passing kAceRank, then picks one start. Each rank is
    // repeated `group` times, so a run of pairs over 6 and 7 gives 6, 6, 7, 7. An empty result
    // means no start fits.
    auto run = [&](int group, int minUnits, int maxUnits) -> std::vector<std::int16_t> {
        const int units = minUnits + Draw(rng, maxUnits - minUnits + 1);
        std::vector<int> starts;
        for (int s = kLowestRank; s + units - 1 <= kAceRank; ++s) {
            bool ok = true;
            for (int k = 0; k < units; ++k) {
                ok = ok && has(s + k, group);
            }
            if (ok) {
                starts.push_back(s);
            }
        }
        std::vector<std::int16_t> ranks;
        if (!starts.empty()) {
            const int s =
                starts[static_cast<std::size_t>(Draw(rng, static_cast<int>(starts.size())))];
            for (int k = 0; k < units; ++k) {
                ranks.insert(ranks.end(), static_cast<std::size_t>(group),
                             static_cast<std::int16_t>(s + k));
            }
        }
        return ranks;
    };
    // Distinct single ranks outside `body`, never both jokers.
    auto singles = [&](std::vector<std::int16_t> body, int count) -> std::vector<std::int16_t> {
        std::vector<std::int16_t> pool;
        for (int r = kLowestRank; r <= kBigJokerRank; ++r) {
            if (has(r, 1) && std::find(body.begin(), body.end(), r) == body.end()) {
                pool.push_back(static_cast<std::int16_t>(r));
            }
        }
        testing::Shuffle(rng, pool);
        // Too few distinct ranks to attach means no play of this shape.
        if (static_cast<int>(pool.size()) < count) {
            return {};
        }
        pool.resize(static_cast<std::size_t>(count));
        // A draw holding both jokers is dropped rather than redrawn, so the caller tries a new
        // deal.
        if (std::count(pool.begin(), pool.end(), 16) + std::count(pool.begin(), pool.end(), 17) ==
            2) {
            return {};
        }
        body.insert(body.end(), pool.begin(), pool.end());
        return body;
    };
    // Draws one rank from kLowestRank to top, and gives n copies only if that many are spare.
    // Otherwise it returns empty rather than looking at other ranks.
    auto group = [&](int n, int top) -> std::vector<std::int16_t> {
        const int r = kLowestRank + Draw(rng, top - kLowestRank + 1);
        return has(r, n) ? std::vector<std::int16_t>(static_cast<std::size_t>(n),
                                                     static_cast<std::int16_t>(r))
                         : std::vector<std::int16_t>{};
    };
    std::vector<std::int16_t> ranks;
    PlayKind kind = PlayKind::Single;
    // Nine choices: single, pair, straight, pair run, triple with one, plane, four with two, hard
    // bomb and rocket.
    switch (Draw(rng, 9)) {
        case 0:
            ranks = group(1, kBigJokerRank);
            break;
        case 1:
            kind = PlayKind::Pair;
            ranks = group(2, kTwoRank);
            break;
        case 2:
            kind = PlayKind::Straight;
            ranks = run(1, 5, 12);
            break;
        case 3:
            kind = PlayKind::PairRun;
            ranks = run(2, 2, 10);
            break;
        case 4:
            kind = PlayKind::TripleWithSingle;
            ranks = group(3, kTwoRank);
            ranks = ranks.empty() ? ranks : singles(ranks, 1);
            break;
        case 5:
            kind = PlayKind::TripleWithSingle;
            // A plane of 2 to 5 consecutive triples takes one single per triple. Three triples
            // give 9 ranks and 3 singles, 12 cards in all.
            ranks = run(3, 2, 5);
            ranks = ranks.empty() ? ranks : singles(ranks, static_cast<int>(ranks.size()) / 3);
            break;
        case 6:
            kind = PlayKind::FourWithTwo;
            ranks = group(4, kTwoRank);
            ranks = ranks.empty() ? ranks : singles(ranks, 2);
            break;
        case 7:
            kind = PlayKind::HardBomb;
            ranks = group(4, kTwoRank);
            break;
        default:
            kind = PlayKind::Rocket;
            if (has(16, 1) && has(17, 1)) {
                ranks = {16, 17};
            }
            break;
    }
    // Any branch can come up empty on an unlucky draw. The caller then deals again.
    if (ranks.empty()) {
        return std::nullopt;
    }
    std::sort(ranks.begin(), ranks.end());
    return PlayToBeat{kind, ranks};
}

struct Deal {
    testing::Game game;
    std::vector<CardCode> hand;
    PlayToBeat last;
};

// Deals until a play to beat can be built from the undealt cards. The hand takes the first 17 to
// 20 cards of the deck.
Deal RandomDeal(std::mt19937 &rng, int wildCardCount) {
    while (true) {
        Deal deal;
        deal.game = testing::RandomGame(rng, wildCardCount);
        const int size = 17 + Draw(rng, 4);
        deal.hand.assign(deal.game.deck.begin(), deal.game.deck.begin() + size);
        std::array<int, 18> spare{};
        // Counts only undealt cards, and leaves out every card of the wild rank, wild or natural,
        // so the play to beat never uses that rank.
        for (std::size_t i = static_cast<std::size_t>(size); i < deal.game.deck.size(); ++i) {
            const CardCode card = deal.game.deck[i];
            if (RankOf(card) != deal.game.wildRank) {
                ++spare[static_cast<std::size_t>(RankOf(card))];
            }
        }
        if (const std::optional<PlayToBeat> last = RandomPlayToBeat(rng, spare)) {
            deal.last = *last;
            // The hand is arranged only once the deal is kept. Hint positions index this
            // arrangement.
            ArrangeByRank(deal.hand, true);
            return deal;
        }
    }
}

// The raised cards in selection order: natural cards, then wild cards, each in hand order.
std::vector<CardCode> RaisedSelection(const std::vector<CardCode> &hand, const HintPress &press) {
    std::vector<int> positions(press.positions.begin(), press.positions.begin() + press.count);
    // Sorting puts the cards in hand order before SelectionOrder reorders them into natural cards
    // then wild cards.
    std::sort(positions.begin(), positions.end());
    std::vector<CardCode> cards;
    for (int position : positions) {
        cards.push_back(hand[static_cast<std::size_t>(position)]);
    }
    return testing::SelectionOrder(cards);
}

// The raised cards can often be read several ways. It is enough that one reading beats the play on
// the table.
bool SomeReadingBeats(const ReadingTable &table, int count, const PlayToBeat &last) {
    for (int i = 0; i < table.count; ++i) {
        const Reading &row = table.rows[static_cast<std::size_t>(i)];
        // count is the number of raised cards, which limits how many rank entries of the reading
        // are used.
        if (BeatsPlay(testing::RankEntries(row, count), KindOf(row), last.ranks, last.kind)) {
            return true;
        }
    }
    return false;
}

void CheckCandidates(const Deal &deal, const HintTable &table, bool mustBeat) {
    // A count above the table size would make the loops below read past the rows.
    ASSERT_LE(table.count, kMaxHints);
    testing::ExpectRowsUntouchedFrom(table, table.count);
    const auto lastCount = static_cast<int>(deal.last.ranks.size());
    // Holds the block of the previous candidate, so candidates whose kind goes back to an earlier
    // block fail.
    int previousBlock = 0;
    for (int c = 0; c < table.count; ++c) {
        SCOPED_TRACE("candidate " + std::to_string(c));
        const Reading &row = table.rows[static_cast<std::size_t>(c)];
        const PlayKind kind = KindOf(row);
        // The kind itself first, then soft bombs, hard bombs, the rocket.
        const int block = kind == deal.last.kind ? 0 : KindNumber(kind);
        ASSERT_TRUE(block == 0 || block == 10 || block == 11 || block == 12) << KindNumber(kind);
        EXPECT_GE(block, previousBlock);
        previousBlock = block;

        const HintPress press = CardsRaisedByHint(row, lastCount, deal.hand);
        // Bombs raise four cards and the rocket two, whatever the play to beat held. Any other
        // candidate matches the play's card count. When the play itself is a hard bomb, the block
        // is 0 and the count is still four.
        const int cards = block == 10 || block == 11 ? 4 : block == 12 ? 2 : lastCount;
        ASSERT_EQ(press.count, cards);
        // Rank entries past the raised cards must stay zero.
        for (int e = kFirstRankEntry + cards; e < kReadingEntries; ++e) {
            EXPECT_EQ(row[static_cast<std::size_t>(e)], 0);
        }
        // One bit per hand position. Dealt hands hold at most 20 cards, so every shift fits in 32
        // bits.
        std::uint32_t seen = 0;
        int wildRaised = 0;
        bool wildAtOwnRank = true;
        for (int p = 0; p < press.count; ++p) {
            const int position = press.positions[static_cast<std::size_t>(p)];
            ASSERT_LT(position, static_cast<int>(deal.hand.size()));
            EXPECT_EQ(seen & (1U << position), 0U) << "raised twice";
            seen |= 1U << position;
            const CardCode card = deal.hand[static_cast<std::size_t>(position)];
            const int rank = row[static_cast<std::size_t>(kFirstRankEntry + p)];
            if (IsWild(card)) {
                ++wildRaised;
                // Tracks whether every raised wild card plays at its own rank. That is the only
                // case in which a row may raise wild cards while listing no wild readings.
                wildAtOwnRank = wildAtOwnRank && rank == deal.game.wildRank;
            } else {
                // A raised natural card must carry exactly the rank its row entry gives.
                EXPECT_EQ(RankOf(card), rank) << "position " << p;
            }
        }
        const auto wildReadings = static_cast<int>(testing::WildEntries(row).size());
        EXPECT_TRUE(wildRaised == wildReadings || (wildReadings == 0 && wildAtOwnRank));

        // Recognises the raised cards as a player would select them, and checks that at least one
        // reading beats the table.
        if (mustBeat) {
            ReadingTable readings;
            const std::vector<CardCode> raised = RaisedSelection(deal.hand, press);
            RecognisePlay({deal.last.kind, deal.game.wildCardCount, deal.game.wildRank}, raised,
                          readings);
            EXPECT_TRUE(SomeReadingBeats(readings, press.count, deal.last));
        }
    }
}

// A fixed seed makes every failure repeat. Even rounds deal no wild cards and odd rounds deal
// four.
TEST(BuildHints, EveryCandidateRaisesItsCardsAndBeatsTheTable) {
    std::mt19937 rng(424242);
    int candidates = 0;
    for (int round = 0; round < 3000; ++round) {
        const Deal deal = RandomDeal(rng, round % 2 == 0 ? 0 : 4);
        HintTable table;
        testing::FillUntouched(table);
        BuildHints(deal.last.kind, deal.last.ranks, deal.hand, deal.game.wildRank, table);
        SCOPED_TRACE("round " + std::to_string(round));
        CheckCandidates(deal, table, true);
        candidates += table.count;
        // Stops at the first failing round, so one fault does not flood the log.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // Guards against the deals yielding so few candidates that the checks prove little.
    EXPECT_GT(candidates, 3000);
}

// Checks only bounds, against inputs no game would produce. Kinds run from -2 to 14 and wild ranks
// from -1 to 19. About one rank in eight is a raw generator value narrowed to 16 bits.
TEST(BuildHints, AnyHandStaysInsideTheTable) {
    std::mt19937 rng(5);
    for (int round = 0; round < 20000; ++round) {
        const std::vector<CardCode> hand = testing::AnyCards(rng);
        std::vector<std::int16_t> ranks(static_cast<std::size_t>(Draw(rng, kMaxCards + 3)));
        for (auto &rank : ranks) {
            rank = static_cast<std::int16_t>(Draw(rng, 8) == 0 ? rng() : Draw(rng, 20));
        }
        const auto kind = static_cast<PlayKind>(Draw(rng, 17) - 2);
        HintTable table;
        testing::FillUntouched(table);
        BuildHints(kind, ranks, hand, Draw(rng, 21) - 1, table);
        ASSERT_GE(table.count, 0);
        ASSERT_LE(table.count, kMaxHints);
        testing::ExpectRowsUntouchedFrom(table, table.count);
        for (int c = 0; c < table.count; ++c) {
            const HintPress press = CardsRaisedByHint(table.rows[static_cast<std::size_t>(c)],
                                                      static_cast<int>(ranks.size()), hand);
            // A press can never raise more cards than the hand holds, and never more than
            // kMaxCards.
            ASSERT_LE(press.count, static_cast<int>(std::min<std::size_t>(hand.size(), kMaxCards)));
        }
    }
}

// The whole table, rows past the count included, so that a row written too many is seen.
void ExpectSameTable(const HintTable &fast, const HintTable &reference) {
    ASSERT_EQ(fast.count, reference.count);
    // Compares every row up to the table size, so the untouched marking must match as well.
    for (std::size_t i = 0; i < fast.rows.size(); ++i) {
        ASSERT_EQ(fast.rows[i], reference.rows[i]) << "row " << i;
    }
}

TEST(BuildHints, SameCandidatesAsTheReferenceSearch) {
    std::mt19937 rng(20240601);
    int candidates = 0;
    int withWildReadings = 0;
    // Dealt hands against plays of the common kinds, with 0..4 of the wild rank's cards wild.
    for (int round = 0; round < 5000; ++round) {
        SCOPED_TRACE("deal " + std::to_string(round));
        // round % 5 cycles the deals through 0 to 4 wild cards.
        const Deal deal = RandomDeal(rng, round % 5);
        HintTable fast;
        HintTable reference;
        testing::FillUntouched(fast);
        testing::FillUntouched(reference);
        BuildHints(deal.last.kind, deal.last.ranks, deal.hand, deal.game.wildRank, fast);
        reference::ReferenceBuildHints(deal.last.kind, deal.last.ranks, deal.hand,
                                       deal.game.wildRank, reference);
        ASSERT_NO_FATAL_FAILURE(ExpectSameTable(fast, reference));
        candidates += fast.count;
        for (int c = 0; c < fast.count; ++c) {
            // A nonzero first wild entry marks a candidate that uses wild cards as other ranks.
            withWildReadings += fast.rows[static_cast<std::size_t>(c)][kFirstWildEntry] != 0;
        }
    }
    // Coverage floors, so that a generator change that stopped producing wild readings would fail
    // here.
    EXPECT_GT(candidates, 10000);
    EXPECT_GT(withWildReadings, 1000);
    // Anything from outside: any card values, kinds, ranks and wild rank.
    for (int round = 0; round < 20000; ++round) {
        SCOPED_TRACE("outside input " + std::to_string(round));
        const std::vector<CardCode> hand = testing::AnyCards(rng);
        std::vector<std::int16_t> ranks(static_cast<std::size_t>(Draw(rng, kMaxCards + 3)));
        for (auto &rank : ranks) {
            rank = static_cast<std::int16_t>(Draw(rng, 8) == 0 ? rng() : Draw(rng, 20));
        }
        const auto kind = static_cast<PlayKind>(Draw(rng, 17) - 2);
        const int wildRank = Draw(rng, 21) - 1;
        HintTable fast;
        HintTable reference;
        testing::FillUntouched(fast);
        testing::FillUntouched(reference);
        BuildHints(kind, ranks, hand, wildRank, fast);
        reference::ReferenceBuildHints(kind, ranks, hand, wildRank, reference);
        ASSERT_NO_FATAL_FAILURE(ExpectSameTable(fast, reference));
    }
}

}  // namespace
}  // namespace tw::rules

namespace tw::rules {
namespace {

TEST(HintSearch, SameCandidatesAsTheReferenceSearch) {
    std::mt19937 rng(99);
    for (int round = 0; round < 30000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Mostly the histogram of a dealt hand and a shape the hint could search; sometimes
        // anything at all.
        Histogram h{};
        HintShape shape{};
        // Three rounds in four use a real deal's histogram and a plausible shape. Every fourth
        // round is arbitrary.
        if (round % 4 != 0) {
            const testing::Game game = testing::RandomGame(rng, Draw(rng, 5));
            const int size = 1 + Draw(rng, kMaxCards);
            for (int i = 0; i < size; ++i) {
                const CardCode card = game.deck[static_cast<std::size_t>(i)];
                // Slot 0 counts wild cards. Every other slot counts natural cards of that rank.
                ++h[static_cast<std::size_t>(IsWild(card) ? 0 : RankOf(card))];
            }
            static constexpr std::array kKinds = {
                PlayKind::Single,           PlayKind::Pair,
                PlayKind::Straight,         PlayKind::PairRun,
                PlayKind::TripleWithSingle, PlayKind::TripleWithPair,
                PlayKind::FourWithTwo,      PlayKind::SoftBomb,
                PlayKind::HardBomb};
            shape.kind = kKinds[static_cast<std::size_t>(Draw(rng, kKinds.size()))];
            shape.group = 1 + Draw(rng, 4);
            shape.units = 1 + Draw(rng, 12);
            shape.attachWidth = Draw(rng, 2);
            // The card count is group times units, plus up to two attachments of attachWidth per
            // unit, plus 0 or 1. An off-by-one count is therefore sometimes tested.
            shape.count = shape.group * shape.units +
                          shape.attachWidth * Draw(rng, 2 * shape.units + 1) + Draw(rng, 2);
            shape.minStart = Draw(rng, 17);
            shape.topRank = kAceRank + Draw(rng, 5) - 1;
        } else {
            for (std::int16_t &count : h) {
                // Counts run from -2 to 6, so negative and oversized slots are also tried.
                count = static_cast<std::int16_t>(Draw(rng, 9) - 2);
            }
            shape = {static_cast<PlayKind>(Draw(rng, 14)),
                     Draw(rng, 24) - 1,
                     Draw(rng, 6),
                     Draw(rng, 3) - 1,
                     Draw(rng, 22) - 1,
                     Draw(rng, 22) - 2,
                     Draw(rng, 25) - 2};
        }
        const int wildRank = Draw(rng, 21) - 1;
        HintTable fast;
        testing::FillUntouched(fast);
        // The search appends after rows already present. A random starting count checks that
        // earlier rows are kept and the limit is respected.
        fast.count = static_cast<std::int16_t>(Draw(rng, kMaxSearchHints + 1));
        // The copy gives the reference exactly the same starting rows and count.
        HintTable reference = fast;
        const bool fastGoesOn = HintSearch(shape, h, wildRank, fast);
        const bool referenceGoesOn = reference::ReferenceHintSearch(shape, h, wildRank, reference);
        // Both searches must agree on whether the caller should go on, as well as on the rows.
        EXPECT_EQ(fastGoesOn, referenceGoesOn);
        ASSERT_NO_FATAL_FAILURE(ExpectSameTable(fast, reference));
    }
}

TEST(HintSearch, AnyHistogramAndShapeStayInsideTheTable) {
    std::mt19937 rng(17);
    for (int round = 0; round < 20000; ++round) {
        Histogram h{};
        for (std::int16_t &count : h) {
            count = static_cast<std::int16_t>(Draw(rng, 9) - 2);
        }
        const HintShape shape{static_cast<PlayKind>(Draw(rng, 14)),
                              Draw(rng, 24) - 1,
                              Draw(rng, 6),
                              Draw(rng, 3) - 1,
                              Draw(rng, 22) - 1,
                              Draw(rng, 22) - 2,
                              Draw(rng, 25) - 2};
        HintTable table;
        testing::FillUntouched(table);
        table.count = static_cast<std::int16_t>(Draw(rng, kMaxSearchHints + 1));
        // The count before the call. The search must never drop rows it did not add.
        const int before = table.count;
        HintSearch(shape, h, Draw(rng, 21) - 1, table);
        ASSERT_GE(table.count, before);
        // HintSearch stops at kMaxSearchHints rows whatever the shape or histogram.
        ASSERT_LE(table.count, kMaxSearchHints);
        testing::ExpectRowsUntouchedFrom(table, table.count);
    }
}

}  // namespace
}  // namespace tw::rules
