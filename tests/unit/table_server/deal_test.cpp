// The seeded shuffle and the deal: golden values for one seed and the shape
// of every deal over many seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "deck.h"

namespace tw::server {
namespace {

// Maps cards to their ids so the expected values do not depend on the wild flag set on a card.
std::vector<int> Ids(const std::vector<rules::CardCode> &cards) {
    std::vector<int> ids;
    for (rules::CardCode card : cards) {
        ids.push_back(rules::CardIdOf(card));
    }
    return ids;
}

// Pins the exact deal for seed 1 with four wild cards. Any change to the random draws or to the
// order of dealing changes these values.
TEST(Deal, SeedOneDealsTheSameCardsEveryTime) {
    DealRandom random(1);
    const DealtCards dealt = DealGame(random, DealRules{true, 4});
    EXPECT_EQ(Ids(dealt.Hands[0]),
              (std::vector<int>{34, 23, 7, 15, 37, 21, 12, 50, 43, 39, 24, 14, 9, 29, 5, 46, 10}));
    EXPECT_EQ(Ids(std::vector<rules::CardCode>(dealt.Bottom.begin(), dealt.Bottom.end())),
              (std::vector<int>{16, 40, 31}));
    EXPECT_EQ(dealt.WildCard, 0x1C010A01u);
    EXPECT_EQ(dealt.FirstSeat, 2);
}

TEST(Deal, DrawStaysInRangeAndRepeatsWithItsSeed) {
    DealRandom a(77);
    DealRandom b(77);
    // The bounds include 1, for which the draw can only be 0, and a value just above 2^31. Two
    // generators with the same seed must give the same sequence.
    for (std::uint32_t bound : {1u, 2u, 3u, 13u, 54u, 1000u, 0x80000001u}) {
        for (int i = 0; i < 200; ++i) {
            const std::uint32_t value = a.Draw(bound);
            EXPECT_LT(value, std::max(bound, 1u));
            EXPECT_EQ(value, b.Draw(bound));
        }
    }
    // A bound of 0 yields 0, which is why the range check above uses max(bound, 1).
    EXPECT_EQ(a.Draw(0), 0u);
}

TEST(Deal, EveryDealHoldsTheWholeDeckAndItsWildCards) {
    std::mt19937 seeds(2024);
    // Over 300 seeds, the wild count cycles from 1 to 4 and every fifth round (round % 5 == 0) has
    // no wild cards.
    for (int round = 0; round < 300; ++round) {
        const std::uint32_t seed = seeds();
        const int wildCount = 1 + round % 4;
        const bool wild = round % 5 != 0;
        SCOPED_TRACE("seed " + std::to_string(seed));
        DealRandom random(seed);
        const DealtCards dealt = DealGame(random, DealRules{wild, wildCount});
        std::vector<rules::CardCode> all(dealt.Bottom.begin(), dealt.Bottom.end());
        for (const auto &hand : dealt.Hands) {
            ASSERT_EQ(hand.size(), 17u);
            all.insert(all.end(), hand.begin(), hand.end());
        }
        std::set<int> ids;
        int wildSeen = 0;
        for (rules::CardCode card : all) {
            ids.insert(rules::CardIdOf(card));
            EXPECT_EQ(card >> 31, 0u);
            if (rules::IsWild(card)) {
                ++wildSeen;
                EXPECT_EQ(rules::RankOf(card), rules::RankOf(dealt.WildCard));
            }
            // The card id tells its natural face.
            EXPECT_EQ(card & 0xFFFF, NaturalCard(rules::CardIdOf(card)) & 0xFFFF);
        }
        // Each hand holds 17 cards, so together with the bottom all 54 distinct ids must appear.
        EXPECT_EQ(ids.size(), 54u);
        EXPECT_EQ(wildSeen, wild ? wildCount : 0);
        EXPECT_EQ(dealt.WildCards.size(), static_cast<std::size_t>(wild ? wildCount : 0));
        EXPECT_GE(dealt.FirstSeat, 0);
        EXPECT_LE(dealt.FirstSeat, 2);
        if (wild) {
            EXPECT_TRUE(rules::IsWild(dealt.WildCard));
            // When wild cards are used, the chosen wild rank is never above the two.
            EXPECT_LE(rules::RankOf(dealt.WildCard), rules::kTwoRank);
        }
    }
}

}  // namespace
}  // namespace tw::server
