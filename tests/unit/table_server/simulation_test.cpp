// Thousands of seeded bot-only games: every one finishes, conserves its
// cards, keeps its sheet consistent and sends only packets that decode.
#include "simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace tw::server {
namespace {

// Every seat is played by an easy bot.
constexpr std::array<bot::Level, 3> kAllEasy = {bot::Level::Easy, bot::Level::Easy,
                                                bot::Level::Easy};

// Each rule set runs 800 games from its own seed. Every game must finish, and Passed must hold,
// which it does not when games are unfinished or cards go unconserved.
TEST(Simulation, SeededBotGamesFinishUnderEveryRuleSet) {
    struct Row {
        std::string name;
        std::uint32_t seed;
        GameRules game;
        DealRules deal;
    };
    GameRules points;
    points.Stage = LandlordStage::Points;
    GameRules noKicks;
    noKicks.Kicks = false;
    const std::vector<Row> rows = {
        {"call, four wild cards", 1, GameRules{}, DealRules{true, 4}},
        {"points, one wild card", 2, points, DealRules{true, 1}},
        {"call, no wild cards, no kicks", 3, noKicks, DealRules{false, 4}},
        {"points, two wild cards", 4, points, DealRules{true, 2}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const SimulationReport report = Simulate(800, row.seed, row.game, row.deal, kAllEasy);
        EXPECT_TRUE(report.Passed()) << report.Summary();
        EXPECT_EQ(report.Games, 800);
        EXPECT_EQ(report.Finished, 800);
    }
}

// Two runs of 50 games from seed 9 must give identical summaries, so results repeat for a given
// seed.
TEST(Simulation, TheSameSeedPlaysTheSameGames) {
    const SimulationReport a = Simulate(50, 9, GameRules{}, DealRules{}, kAllEasy);
    const SimulationReport b = Simulate(50, 9, GameRules{}, DealRules{}, kAllEasy);
    EXPECT_EQ(a.Summary(), b.Summary());
    // rfind at position 0 matches only at the start, so the summary must begin with this text.
    EXPECT_TRUE(a.Summary().rfind("50 games, 50 finished", 0) == 0) << a.Summary();
}

TEST(Simulation, PlayersOfEachLevelMoveRoundTheTableAndKeepTheirGold) {
    const std::array<bot::Level, 3> levels = {bot::Level::Hard, bot::Level::Easy,
                                              bot::Level::Normal};
    // Seats get hard, easy and normal bots in that order. The report keeps these levels and each
    // player's gold won or lost.
    const SimulationReport report = Simulate(12, 5, GameRules{}, DealRules{false, 4}, levels);
    EXPECT_TRUE(report.Passed()) << report.Summary();
    EXPECT_EQ(report.Levels, levels);
    // The winners' gold comes from the losers: someone won, someone lost.
    EXPECT_GT(*std::max_element(report.GoldWon.begin(), report.GoldWon.end()), 0);
    EXPECT_LT(*std::min_element(report.GoldWon.begin(), report.GoldWon.end()), 0);
    const std::string lines = report.GoldLines();
    // Gold lines number players from 1, so levels[0], the hard bot, is player 1.
    EXPECT_EQ(lines.rfind("player 1 (hard): gold ", 0), 0u) << lines;
    EXPECT_NE(lines.find("\nplayer 2 (easy): gold "), std::string::npos) << lines;
    EXPECT_NE(lines.find(" in 12 games, "), std::string::npos) << lines;

    // Three easy players play other games on the same deals: the levels reach the seats.
    const SimulationReport swapped =
        Simulate(12, 5, GameRules{}, DealRules{false, 4},
                 {bot::Level::Easy, bot::Level::Easy, bot::Level::Easy});
    // The same seed deals the same cards, so different gold results show the bot levels reach
    // their seats.
    EXPECT_NE(swapped.GoldWon, report.GoldWon);
}

// This report is filled in by hand: 2 of 3 games finished and cards were lost in 1. Passed must be
// false, and Summary must give its counts first and then name the failure.
TEST(Simulation, TheSummaryNamesEveryFailedCheck) {
    SimulationReport report;
    report.Games = 3;
    report.Finished = 2;
    report.CardsNotConserved = 1;
    EXPECT_FALSE(report.Passed());
    EXPECT_EQ(report.Summary().rfind("3 games, 2 finished", 0), 0u);
    EXPECT_NE(report.Summary().find("cards NOT conserved in 1 games"), std::string::npos);
}

}  // namespace
}  // namespace tw::server
