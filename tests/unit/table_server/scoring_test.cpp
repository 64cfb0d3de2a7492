// Stakes, the cap at the loser's gold, the tax on winners and the levels.
#include "scoring.h"

#include <gtest/gtest.h>

#include <random>

namespace tw::server {
namespace {

// Each row lists the input and the expected sheet. Total is each seat's stake won or lost before
// any cap or tax. Final is what the seat gets after the cap at a loser's gold and the 3% tax on
// winners.
TEST(Scoring, CasesOfStakesCapAndTax) {
    struct Row {
        std::string name;
        ScoreInput input;
        std::array<std::int64_t, 3> total;
        std::array<std::int64_t, 3> final;
    };
    // This gold is far above any stake in these rows, so no loss is capped. In the rows that use
    // it, Final differs from Total only by the winners' tax.
    const std::array<std::int64_t, 3> rich = {100000, 100000, 100000};
    const std::vector<Row> rows = {
        // Landlord seat 0 wins 10 from each farmer; 3% of 20 rounds to 1.
        {"landlord wins", {0, true, 10, 1, {0, 0, 0}, rich, {}}, {20, -10, -10}, {19, -10, -10}},
        // Farmers win; each takes 100 x 4 = 400, tax 12.
        {"farmers win doubled twice",
         {1, false, 100, 4, {0, 0, 0}, rich, {}},
         {400, -800, 400},
         {388, -800, 388}},
        // Farmer seat 2 kicked and the landlord kicked back: that stake x4.
        {"kick and kick back",
         {0, true, 10, 1, {1, 0, 1}, rich, {}},
         {50, -10, -40},
         {48, -10, -40}},
        // Farmer 2 kicked twice, landlord kicked back twice: x16; farmer 1 x1.
        {"kicks to level four",
         {0, true, 10, 1, {2, 0, 2}, rich, {}},
         {170, -10, -160},
         {165, -10, -160}},
        // The landlord has only 300: the farmers share it in proportion.
        {"cap at the landlord's gold",
         {0, false, 100, 4, {0, 0, 0}, {300, 5000, 5000}, {}},
         {-800, 400, 400},
         {-300, 145, 145}},
        // A farmer with 3 gold pays 3.
        {"cap at a farmer's gold",
         {2, true, 10, 2, {0, 0, 0}, {3, 1000, 1000}, {}},
         {-20, -20, 40},
         {-3, -20, 22}},
    };
    // SheetConsistent must also accept each hand-checked result, not only the random sheets below.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const ScoreResult result = ScoreGame(row.input);
        EXPECT_EQ(result.Total, row.total);
        EXPECT_EQ(result.Final, row.final);
        EXPECT_TRUE(SheetConsistent(row.input, result));
    }
}

// 2000 games are drawn from a fixed seed, so a failing round repeats with the same input. No seat
// may end with negative gold or points.
TEST(Scoring, EverySheetIsConsistentOverSeededGames) {
    std::mt19937 random(99);
    auto draw = [&](std::uint32_t bound) { return static_cast<std::int64_t>(random() % bound); };
    for (int round = 0; round < 2000; ++round) {
        ScoreInput input;
        input.Landlord = static_cast<int>(draw(3));
        input.LandlordWon = draw(2) == 0;
        input.BaseScore = 1 + draw(30);
        // The multiplier is a power of two from 1 to 2048, as repeated doublings would make it.
        input.Multiplier = std::int64_t{1} << draw(12);
        for (std::size_t seat = 0; seat < 3; ++seat) {
            input.KickState[seat] = static_cast<int>(draw(3));
            // One seat in three gets fewer than 50 gold, so stakes often exceed a loser's gold and
            // the cap is exercised.
            input.Gold[seat] = draw(3) == 0 ? draw(50) : draw(200000);
            // Starting points run from -1000 to 98999, so negative points reach the scorer, yet
            // PointsAfter must still not be negative.
            input.Points[seat] = draw(100000) - 1000;
        }
        SCOPED_TRACE(round);
        const ScoreResult result = ScoreGame(input);
        ASSERT_TRUE(SheetConsistent(input, result));
        for (std::size_t seat = 0; seat < 3; ++seat) {
            EXPECT_GE(result.GoldAfter[seat], 0);
            EXPECT_GE(result.PointsAfter[seat], 0);
            EXPECT_EQ(result.Level[seat], LevelOf(result.PointsAfter[seat]));
            // The tax is 3% of the pre-tax gain Final + Tax, rounded half up. For example, a gain
            // of 150 gives 450, so 4 plus 1 for the remainder 50: a tax of 5, leaving 145.
            if (result.Final[seat] > 0) {
                EXPECT_EQ(result.Tax[seat],
                          (result.Final[seat] + result.Tax[seat]) * 3 / 100 +
                              ((result.Final[seat] + result.Tax[seat]) * 3 % 100 >= 50 ? 1 : 0));
            }
        }
    }
}

TEST(Scoring, InconsistentSheetsAreCaught) {
    const ScoreInput input{0, true, 10, 1, {0, 0, 0}, {1000, 1000, 1000}, {}};
    ScoreResult result = ScoreGame(input);
    ASSERT_TRUE(SheetConsistent(input, result));
    ScoreResult richer = result;
    // Final[0] goes from 19 to 20, so the seats' results no longer balance against what was taxed.
    richer.Final[0] += 1;  // money from nowhere
    EXPECT_FALSE(SheetConsistent(input, richer));
    // Final[1] moves from -10 to -2000 and Final[0] takes the 1990 difference, so the sheet still
    // balances. Only the rule that a loser pays at most its gold can reject it.
    ScoreResult overdrawn = result;
    overdrawn.Final[1] = -2000;  // more than the farmer's gold
    overdrawn.Total[1] = -2000;
    overdrawn.Final[0] += 1990;
    EXPECT_FALSE(SheetConsistent(input, overdrawn));
}

// The rows pin the step boundaries at 100 and 300 and show that points below zero give level 1.
// Levels stop at 40 however high the points go.
TEST(Scoring, LevelsAndTheirTitles) {
    struct Row {
        std::int64_t points;
        int level;
        std::string title;
    };
    const std::vector<Row> rows = {
        {-5, 1, "第一级"},         {0, 1, "第一级"},        {99, 1, "第一级"},
        {100, 2, "第二级"},        {299, 2, "第二级"},      {300, 3, "第三级"},
        {4500, 10, "第十级"},      {5500, 11, "第十一级"},  {19000, 20, "第二十级"},
        {21000, 21, "第二十一级"}, {78000, 40, "第四十级"}, {1LL << 50, 40, "第四十级"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.points);
        EXPECT_EQ(LevelOf(row.points), row.level);
        // The title spells the level in Chinese numerals, for example level 21 as 第二十一级.
        EXPECT_EQ(LevelTitle(row.level), row.title);
    }
}

}  // namespace
}  // namespace tw::server
