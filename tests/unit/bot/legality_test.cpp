// Every decision of every level is one the referee accepts, over thousands of seeded decisions,
// with and without wild cards.
#include <gtest/gtest.h>

#include "cards/bot/bot.h"
#include "cards/bot/table.h"
#include "cards/rules/compare.h"
#include "cards/rules/recognise.h"

namespace tw::bot {
namespace {

// The recogniser reads the cards as the play says, and it beats the play to beat.
void ExpectReadAsPlayed(const SeatView &view, const Play &play) {
    // A pass is only allowed when there is a play to beat, because on a free lead PlayToBeatOf
    // gives kind None.
    if (play.IsPass()) {
        EXPECT_NE(PlayToBeatOf(view).Kind, rules::PlayKind::None) << "a pass on a free lead";
        return;
    }
    std::vector<rules::CardCode> selection;
    // The selection lists the natural cards first and then the wild ones, in the play's order
    // within each group.
    for (bool wild : {false, true}) {
        for (rules::CardCode card : play.Cards) {
            if (rules::IsWild(card) == wild) {
                selection.push_back(card);
            }
        }
    }
    const PlayToBeat toBeat = PlayToBeatOf(view);
    rules::ReadingTable table;
    const int wildCount = static_cast<int>(view.WildCards.size());
    // RecognisePlay fills the table with every reading of the selection, given the kind to beat,
    // the number of wild cards and the wild rank.
    rules::RecognisePlay({toBeat.Kind, wildCount, view.WildRank}, selection, table);
    bool read = false;
    // The play passes if any reading has its kind and the same multiset of ranks. Sorting both
    // lists makes the order of the claimed ranks irrelevant.
    for (int row = 0; row < table.count && !read; ++row) {
        const auto &reading = table.rows[static_cast<std::size_t>(row)];
        std::vector<std::int16_t> ranks(reading.begin() + rules::kFirstRankEntry,
                                        reading.begin() + rules::kFirstRankEntry +
                                            static_cast<std::ptrdiff_t>(selection.size()));
        std::vector<std::int16_t> claimed = play.Ranks;
        std::sort(ranks.begin(), ranks.end());
        std::sort(claimed.begin(), claimed.end());
        read = rules::KindOf(reading) == play.Kind && ranks == claimed;
    }
    EXPECT_TRUE(read) << "no reading of kind " << rules::KindNumber(play.Kind);
    // Being readable is not enough: the claimed ranks and kind must also beat the play to beat.
    EXPECT_TRUE(rules::IsLegalReading(play.Ranks, play.Kind, toBeat.Ranks, toBeat.Kind));
}

// Rows vary the wild-card count and the level at each seat. The hard row plays only 4 games.
TEST(Legality, EveryPlayDecisionIsAcceptedByTheReferee) {
    struct Row {
        const char *name;
        int wild;
        std::array<Level, 3> levels;  // by seat
        std::uint32_t games;
    };
    const Row rows[] = {
        {"no wild cards, normal and easy", 0, {Level::Normal, Level::Easy, Level::Normal}, 40},
        {"four wild cards, normal and easy", 4, {Level::Easy, Level::Normal, Level::Normal}, 40},
        {"one wild card, normal", 1, {Level::Normal, Level::Normal, Level::Normal}, 25},
        {"two wild cards, hard", 2, {Level::Hard, Level::Normal, Level::Hard}, 4},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        int decisions = 0;
        for (std::uint32_t seed = 1; seed <= row.games; ++seed) {
            // Scaling the seed by 7919 spreads the deals apart. The second Table argument rotates
            // over 0, 1 and 2.
            const DealtHands dealt = DealSeeded(seed * 7919, row.wild);
            Table table(dealt, static_cast<int>(seed % 3), 1);
            // The 300-step cap bounds a stuck game, and the later EXPECT_TRUE(table.Over()) fails
            // if the cap was the reason the loop stopped.
            for (int step = 0; step < 300 && !table.Over(); ++step) {
                const int seat = table.ToAct();
                const SeatView view = table.ViewOf(seat);
                SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
                const Play play =
                    DecidePlay(view, row.levels[static_cast<std::size_t>(seat)], seed);
                ExpectReadAsPlayed(view, play);
                ASSERT_TRUE(table.Apply(play));
                ++decisions;
            }
            EXPECT_TRUE(table.Over());
        }
        // More than 100 decisions per row shows the games were really played.
        EXPECT_GT(decisions, 100);
    }
}

TEST(Legality, EveryListedPlayIsAcceptedAndEveryFreeLeadHasOne) {
    for (const int wild : {0, 4}) {
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE("wild " + std::to_string(wild) + ", seed " + std::to_string(seed));
            Table table(DealSeeded(seed, wild), 0, 1);
            for (int step = 0; step < 300 && !table.Over(); ++step) {
                const SeatView view = table.ViewOf(table.ToAct());
                const std::vector<Play> plays = LegalPlays(view);
                ASSERT_FALSE(plays.empty());
                for (const Play &play : plays) {
                    // Each listed play is applied to a copy, so the real table stays at the
                    // position under test.
                    Table copy = table;
                    EXPECT_TRUE(copy.Apply(play));
                }
                // Walk on with a play chosen by the seed, so that many positions are seen.
                ASSERT_TRUE(
                    table.Apply(plays[(seed + static_cast<std::uint32_t>(step)) % plays.size()]));
            }
        }
    }
}

// A bid must be 0 or a multiple of 10 above the highest so far and at most 30. With 20 already
// bid, only 0 or 30 pass, and with 30 bid, only 0.
TEST(Legality, LandlordStageAnswersAreOnesTheTableTakes) {
    for (const int wild : {0, 4}) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            const DealtHands dealt = DealSeeded(seed, wild);
            SeatView view;
            view.Seat = static_cast<int>(seed % 3);
            view.Hand = dealt.Hands[static_cast<std::size_t>(view.Seat)];
            view.WildRank = dealt.WildRank;
            view.WildCards = dealt.WildCards;
            view.Stage = LandlordStage::Points;
            for (const int highest : {0, 10, 20, 30}) {
                view.StageHistory.clear();
                if (highest > 0) {
                    // The earlier bid is recorded for the seat after the bidder's own, as a bid
                    // that spoke.
                    view.StageHistory.push_back(
                        {StageAnswer::Kind::Bid, NextSeat(view.Seat), highest, true});
                }
                for (const Level level : {Level::Easy, Level::Normal, Level::Hard}) {
                    const int bid = DecideBid(view, level, seed);
                    EXPECT_TRUE(bid == 0 || (bid > highest && bid <= 30 && bid % 10 == 0)) << bid;
                }
            }
            // A kick is never offered before the landlord is known, nor above level 4.
            EXPECT_FALSE(DecideKick(view, 1, Level::Hard, seed));
            // A table is built here so that DecideKick at level 5 is asked on a view taken from a
            // running game.
            Table table(dealt, NextSeat(view.Seat), 1);
            EXPECT_FALSE(DecideKick(table.ViewOf(view.Seat), 5, Level::Hard, seed));
        }
    }
}

}  // namespace
}  // namespace tw::bot
