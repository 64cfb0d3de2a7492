// Tests of the card value, its helpers and the two hand arrangements.
#include "cards/rules/card.h"

#include <gtest/gtest.h>

#include <vector>

#include "cards/rules/arrange.h"
#include "rules_test_support.h"

namespace tw::rules {
namespace {

using testing::Natural;
using testing::Wild;

// Each accessor reads one field of the packed code, and MakeCard must pack the same four fields
// back into the identical value, so both directions of the layout are checked at once. The suit
// index is the position of the suit bit, as with HighBit(4) below: bit value 4 gives index 2.
TEST(CardCode, FieldsComeFromTheirBytes) {
    const CardCode card = 0x2A011004U;  // id 42, wild, rank 16, suit bit 4
    EXPECT_EQ(CardIdOf(card), 42);
    EXPECT_EQ(WildFlagOf(card), 1);
    EXPECT_EQ(RankOf(card), 16);
    EXPECT_EQ(SuitBitOf(card), 4);
    EXPECT_EQ(SuitIndexOf(card), 2);
    EXPECT_TRUE(IsWild(card));
    EXPECT_FALSE(IsNatural(card));
    EXPECT_EQ(MakeCard(42, 1, 16, 4), card);

    // Only the low nibble of the wild flag counts; 2 is neither natural nor wild.
    EXPECT_TRUE(IsWild(MakeCard(1, 0x31, 9, 1)));
    // A flag byte of 0x50 has a low nibble of 0, so the card still reads as natural despite the
    // set high bits.
    EXPECT_TRUE(IsNatural(MakeCard(1, 0x50, 9, 1)));
    // Flag 2 fails both predicates, so IsNatural cannot be used as the negation of IsWild.
    const CardCode odd = MakeCard(1, 2, 9, 1);
    EXPECT_FALSE(IsWild(odd));
    EXPECT_FALSE(IsNatural(odd));
}

// HighBit gives the zero-based position of the highest set bit, and both 0 and 1 give 0, so its
// result alone cannot tell an empty mask from bit 0.
TEST(CardCode, HighBitAndBitValue) {
    const struct {
        std::uint32_t value;
        int high;
    } rows[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {255, 7}, {0x80000000U, 31}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(HighBit(row.value), row.high);
    }
    // BitValue is 1 shifted by the position for positions 0 to 15; position 16 and negative
    // positions give 0.
    EXPECT_EQ(BitValue(0), 1);
    EXPECT_EQ(BitValue(11), 2048);
    EXPECT_EQ(BitValue(15), 32768);
    EXPECT_EQ(BitValue(16), 0);
    EXPECT_EQ(BitValue(-1), 0);
}

// The face index is the rank plus 16 times the suit index: a 3 of suit 1 gives 19 and a 15 of suit
// 3 gives 63.
TEST(CardCode, FaceIndexes) {
    EXPECT_EQ(FaceIndexOf(Natural(16)), 16);
    EXPECT_EQ(FaceIndexOf(Natural(17)), 17);
    EXPECT_EQ(FaceIndexOf(Natural(15, 3)), 63);
    EXPECT_EQ(FaceIndexOf(Natural(3, 1)), 19);
    // A wild card keeps its own face.
    EXPECT_EQ(FaceIndexOf(Wild(9, 2)), 9 + 32);

    // The valid faces have gaps inside their range, so a plain bounds check would pass values such
    // as 32 or 48; the two lists pin the exact set.
    for (int face : {3, 15, 16, 17, 18, 19, 31, 35, 47, 51, 63}) {
        SCOPED_TRACE(face);
        EXPECT_TRUE(IsValidFaceIndex(face));
    }
    for (int face : {-1, 0, 1, 2, 19 + 13, 32, 33, 34, 48, 50, 64, 66, 1000}) {
        SCOPED_TRACE(face);
        EXPECT_FALSE(IsValidFaceIndex(face));
    }
}

// Equal ranks stay adjacent, and an empty list is accepted and left empty.
TEST(CardCode, SortRanksDescending) {
    std::vector<std::int16_t> ranks = {5, 9, 9, 3};
    SortRanksDescending(ranks);
    EXPECT_EQ(ranks, (std::vector<std::int16_t>{9, 9, 5, 3}));
    std::vector<std::int16_t> empty;
    SortRanksDescending(empty);
    EXPECT_TRUE(empty.empty());
}

// With true the wild flag sits above rank and suit bit (0x010902 for a wild 9 with suit bit 2);
// with false only rank and suit bit remain. Cards 77 and 3 differ only in id yet give one key.
TEST(CardCode, HandSortKeyNeverHoldsTheCardId) {
    const CardCode card = MakeCard(77, 1, 9, 2);
    EXPECT_EQ(HandSortKey(card, true), 0x010902U);
    EXPECT_EQ(HandSortKey(card, false), 0x0902U);
    EXPECT_EQ(HandSortKey(MakeCard(3, 1, 9, 2), true), HandSortKey(card, true));
}

// Besides returning the rearranged cards, this checks that the arrangement succeeded, counted
// every card, and that origin maps each output position back to the input card now standing there.
std::vector<CardCode> Arranged(std::vector<CardCode> cards, bool wildApart, bool byGroup) {
    const std::vector<CardCode> before = cards;
    const Arrangement result =
        byGroup ? ArrangeByGroup(cards, wildApart) : ArrangeByRank(cards, wildApart);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.count, static_cast<int>(cards.size()));
    for (std::size_t k = 0; k < cards.size(); ++k) {
        EXPECT_EQ(cards[k], before[result.origin[k]]) << "origin of position " << k;
    }
    return cards;
}

// Within rank 3 the suit-3 card comes before the suit-0 card. With wild cards apart the wild nine
// leads; otherwise it sorts by its rank, below the big joker.
TEST(Arrange, ByRankWithAndWithoutWildCardsApart) {
    const CardCode threeDiamonds = Natural(3, 0);
    const CardCode wildNine = Wild(9, 1);
    const CardCode bigJoker = Natural(17);
    const CardCode threeSpades = Natural(3, 3);
    const std::vector<CardCode> hand = {threeDiamonds, wildNine, bigJoker, threeSpades};
    EXPECT_EQ(Arranged(hand, true, false),
              (std::vector<CardCode>{wildNine, bigJoker, threeSpades, threeDiamonds}));
    EXPECT_EQ(Arranged(hand, false, false),
              (std::vector<CardCode>{bigJoker, wildNine, threeSpades, threeDiamonds}));
}

// The three fives, wild one included, precede the pair of nines. With wild cards apart the fives
// shrink to a pair, and the nines, the higher pair, come first.
TEST(Arrange, ByGroup) {
    const CardCode five0 = Natural(5, 0);
    const CardCode five3 = Natural(5, 3);
    const CardCode wildFive = Wild(5, 1);
    const CardCode nine1 = Natural(9, 1);
    const CardCode nine2 = Natural(9, 2);
    const std::vector<CardCode> hand = {five0, nine1, wildFive, five3, nine2};
    EXPECT_EQ(Arranged(hand, false, true),
              (std::vector<CardCode>{five3, wildFive, five0, nine2, nine1}));
    EXPECT_EQ(Arranged(hand, true, true),
              (std::vector<CardCode>{wildFive, nine2, nine1, five3, five0}));
}

// The wild 8 stands apart at the front, then four 6s, three 5s, two 4s, and last the singles,
// highest rank first.
TEST(Arrange, GroupsRunFromBombsToSingles) {
    std::vector<CardCode> hand = testing::Naturals({3, 4, 4, 5, 5, 5, 6, 6, 6, 6, 17});
    hand.push_back(Wild(8, 0));
    const std::vector<CardCode> arranged = Arranged(hand, true, true);
    std::vector<int> ranks;
    for (CardCode card : arranged) {
        ranks.push_back(RankOf(card));
    }
    EXPECT_EQ(ranks, (std::vector<int>{8, 6, 6, 6, 6, 5, 5, 5, 4, 4, 17, 3}));
}

// A hand of 21 cards is refused by both arrangements, and the vector must stay exactly as it was
// given.
TEST(Arrange, TooManyCardsAreLeftAlone) {
    std::vector<CardCode> cards(21, Natural(3));
    cards[20] = Natural(17);
    const std::vector<CardCode> before = cards;
    EXPECT_FALSE(ArrangeByRank(cards, true).ok);
    EXPECT_FALSE(ArrangeByGroup(cards, false).ok);
    EXPECT_EQ(cards, before);
}

}  // namespace
}  // namespace tw::rules
