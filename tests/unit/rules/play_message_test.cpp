// Tests of the cards and wild records of an outgoing play, and of the reading caption.
#include "cards/rules/play_message.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "cards/rules/reading_caption.h"
#include "cards/rules/recognise.h"
#include "rules_test_support.h"

namespace tw::rules {
namespace {

using testing::Natural;
using testing::RowOf;
using testing::Wild;

// Copies the first count ids into ints, so EXPECT_EQ can compare them with CardIdOf values in one
// step.
std::vector<int> Ids(const PlayCards &play) {
    return {play.cardIds.begin(), play.cardIds.begin() + play.count};
}

TEST(AssignPlayCards, PairOfANaturalAndAWildCard) {
    const CardCode seven = Natural(7, 2);
    const CardCode wildNine = Wild(9, 1);
    const std::vector<CardCode> selected = {seven, wildNine};
    // RowOf takes the kind, the wild cards' readings and the ranks by position. Here one wild card
    // is read as 7, making a pair of 7s.
    const PlayCards play = AssignPlayCards(RowOf({PlayKind::Pair, {7}, {7, 7}}), selected);
    ASSERT_EQ(play.status, PlayCardsStatus::Ok);
    // The outgoing kind is a plain number, and a pair goes out as 2.
    EXPECT_EQ(play.kind, 2);
    EXPECT_EQ(play.count, 2);
    EXPECT_EQ(play.wildCount, 1);
    EXPECT_EQ(Ids(play), (std::vector<int>{CardIdOf(seven), CardIdOf(wildNine)}));
    // Byte 0 is 7 * 16 + 2: the reading 7 in the high nibble and suit 1's bit in the low nibble.
    // After it come the own rank 9, wild flag 1 and the card's id.
    EXPECT_EQ(play.wildRecords[0],
              (WildRecord{7 * 16 + 2, 9, 1, static_cast<std::uint8_t>(CardIdOf(wildNine))}));
}

TEST(AssignPlayCards, PositionsTakeNaturalCardsFirst) {
    const std::vector<CardCode> bomb = {Natural(5, 0), Natural(5, 1), Natural(5, 3), Wild(9, 2)};
    // The three natural 5s keep their selection order in the first positions, and the wild card
    // takes the last. Its record holds 5 * 16 + 4, the reading 5 with suit 2's bit.
    const PlayCards soft = AssignPlayCards(RowOf({PlayKind::SoftBomb, {5}, {5, 5, 5, 5}}), bomb);
    ASSERT_EQ(soft.status, PlayCardsStatus::Ok);
    EXPECT_EQ(Ids(soft), (std::vector<int>{CardIdOf(bomb[0]), CardIdOf(bomb[1]), CardIdOf(bomb[2]),
                                           CardIdOf(bomb[3])}));
    EXPECT_EQ(soft.wildCount, 1);
    EXPECT_EQ(soft.wildRecords[0][0], 5 * 16 + 4);

    const std::vector<CardCode> straight = {Natural(3), Natural(4), Natural(6), Natural(7),
                                            Wild(12, 3)};
    // The wild 12 stands for the missing 5, so it goes to position 2 where that rank falls.
    // selected maps each position back to a selection index, 4 for the wild card.
    const PlayCards run =
        AssignPlayCards(RowOf({PlayKind::Straight, {5}, {3, 4, 5, 6, 7}}), straight);
    ASSERT_EQ(run.status, PlayCardsStatus::Ok);
    EXPECT_EQ(Ids(run),
              (std::vector<int>{CardIdOf(straight[0]), CardIdOf(straight[1]), CardIdOf(straight[4]),
                                CardIdOf(straight[2]), CardIdOf(straight[3])}));
    EXPECT_EQ((std::vector<int>(run.selected.begin(), run.selected.begin() + 5)),
              (std::vector<int>{0, 1, 4, 2, 3}));
    EXPECT_EQ(run.wildRecords[0],
              (WildRecord{5 * 16 + 8, 12, 1, static_cast<std::uint8_t>(CardIdOf(straight[4]))}));

    // A hard bomb that keeps its own ranks still sends a record for each wild card.
    const std::vector<CardCode> hard = {Natural(3, 0), Natural(3, 1), Wild(9, 0), Wild(9, 1)};
    // With no readings listed, the wild cards keep rank 9. The second record still holds 9 * 16 +
    // 2, the own rank and suit 1's bit.
    const PlayCards own = AssignPlayCards(RowOf({PlayKind::HardBomb, {}, {3, 3, 9, 9}}), hard);
    ASSERT_EQ(own.status, PlayCardsStatus::Ok);
    EXPECT_EQ(own.wildCount, 2);
    EXPECT_EQ(own.wildRecords[1][0], 9 * 16 + 2);
}

TEST(AssignPlayCards, SelectionsThatDoNotFitTheReading) {
    const std::vector<CardCode> naturals = {Natural(5), Natural(6)};
    // A 6 cannot fill a pair of 5s, so a card the reading needs is missing.
    EXPECT_EQ(AssignPlayCards(RowOf({PlayKind::Pair, {}, {5, 5}}), naturals).status,
              PlayCardsStatus::CardMissing);
    EXPECT_EQ(AssignPlayCards(RowOf({PlayKind::Pair, {}, {5, 5}}), {}).status,
              PlayCardsStatus::NoCards);
    // 21 cards are one too many, whatever the reading.
    const std::vector<CardCode> many(21, Natural(5));
    EXPECT_EQ(AssignPlayCards(RowOf({PlayKind::Single, {}, {5}}), many).status,
              PlayCardsStatus::TooManyCards);
    // Five wild cards are refused before any rank is read for them.
    const std::vector<CardCode> fiveWild = {Wild(9, 0), Wild(9, 1), Wild(9, 2), Wild(9, 3),
                                            Wild(10, 0)};
    EXPECT_EQ(AssignPlayCards(RowOf({PlayKind::Straight, {}, {3, 4, 5, 6, 7}}), fiveWild).status,
              PlayCardsStatus::TooManyWildCards);
    // The reading asks the wild card to be 16, which is off the scale for a wild card.
    const std::vector<CardCode> wildOne = {Natural(16), Wild(9)};
    EXPECT_EQ(AssignPlayCards(RowOf({PlayKind::Pair, {}, {16, 16}}), wildOne).status,
              PlayCardsStatus::WildReadingOffScale);
}

TEST(AssignPlayCards, EveryRecognisedReadingUsesEachCardOnce) {
    std::mt19937 rng(99);
    int readings = 0;
    for (int round = 0; round < 10000; ++round) {
        // Variant 4 of the random game is used for all 10000 rounds.
        const testing::Game game = testing::RandomGame(rng, 4);
        const std::vector<CardCode> cards = testing::RandomSelection(rng, game);
        ReadingTable table;
        RecognisePlay({PlayKind::None, game.wildCardCount, game.wildRank}, cards, table);
        for (int i = 0; i < table.count; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + " reading " + std::to_string(i));
            const Reading &row = table.rows[static_cast<std::size_t>(i)];
            const PlayCards play = AssignPlayCards(row, cards);
            ASSERT_EQ(play.status, PlayCardsStatus::Ok);
            ++readings;
            // used gathers one bit per selection index. After the loop it must equal the low n
            // bits, 31 for five cards, so every selected card lands at some position.
            std::uint32_t used = 0;
            int wild = 0;
            for (int p = 0; p < play.count; ++p) {
                const CardCode card = cards[play.selected[static_cast<std::size_t>(p)]];
                used |= 1U << play.selected[static_cast<std::size_t>(p)];
                EXPECT_EQ(play.cardIds[static_cast<std::size_t>(p)], CardIdOf(card));
                // A position's rank comes from the row at kFirstRankEntry + p, the same entry the
                // record's high nibble must carry.
                const int rank = row[static_cast<std::size_t>(kFirstRankEntry + p)];
                if (IsWild(card)) {
                    // Records are taken in position order, so the k-th wild card met must match
                    // the k-th record.
                    const WildRecord &record = play.wildRecords[static_cast<std::size_t>(wild++)];
                    EXPECT_EQ(record[0], rank * 16 + SuitBitOf(card));
                    EXPECT_EQ(record[1], RankOf(card));
                    EXPECT_EQ(record[3], CardIdOf(card));
                } else {
                    EXPECT_EQ(RankOf(card), rank);
                }
            }
            EXPECT_EQ(used, (1U << cards.size()) - 1);
            EXPECT_EQ(play.wildCount, wild);
        }
    }
    // Fewer readings would mean the random selections seldom formed plays, and the loop would
    // prove little.
    EXPECT_GT(readings, 1000);
}

TEST(ReadingCaption, NamesTheRanksWithoutSeparator) {
    // Rank 10 prints as "10" and 11 to 12 as letters, with nothing between the cards.
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::PairRun, {}, {10, 10, 11, 11, 12, 12}}), 6),
              "1010JJQQ");
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::Rocket, {}, {16, 17}}), 2), "小王大王");
    // The 15 at the end prints as 2, so the caption ends "72".
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::FourWithTwo, {9, 9, 9, 9}, {9, 9, 9, 9, 7, 15}}), 6),
              "999972");
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::Single, {}, {14}}), 1), "A");
    // Entries off the scale add nothing; a count beyond the row is cut to it.
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::Straight, {}, {3, 0, 18, -4, 13}}), 5), "3K");
    // A count far past the row still yields only the row's own entry.
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::Single, {}, {3}}), 1000), "3");
    // A negative count gives an empty caption.
    EXPECT_EQ(ReadingCaption(RowOf({PlayKind::Single, {}, {3}}), -1), "");
}

}  // namespace
}  // namespace tw::rules
