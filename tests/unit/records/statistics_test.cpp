// The statistics at the table: a store that fails is reported once and the
// game goes on; what opens the window; and the figures where a slip is easy
// (streaks across practice games, the plot's window, the rate blocks).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "client/texts.h"
#include "net/protocol/score_messages.h"
#include "platform/form.h"
#include "records/statistics_figures.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

class StatisticsTest : public StageFixture {
protected:
    // The local player (mask 1), a farmer, loses 6; the landlord (mask 2) wins.
    void SheetArrives() {
        protocol::ScoreSheet sheet;
        sheet.Rows[0] = {1, -6, -6, 5, 1};
        sheet.Rows[1] = {2, 12, 11, 6, 0};
        sheet.Rows[2] = {4, -6, -6, 5, 0};
        Receive(sheet.Encode());
    }
    // The reports of the store (the fake desktop's records folder cannot
    // be written either, which is reported on its own).
    std::size_t StoreReports() const {
        return static_cast<std::size_t>(std::count_if(
            desktop.boxes.begin(), desktop.boxes.end(),
            [](const auto &box) { return box.Text == texts::kStatisticsNotWritten; }));
    }
    void PlayedToTheSheet(bool spectator = false) {
        Dealt();
        // A spectator's command line ends in its seat number; the flag is
        // what the logic reads.
        client->net.Command.Spectator = spectator;
        Receive(CalledMessage(2, 3));
        Receive(BottomMessage(2));
        Seconds(30);
        SheetArrives();
    }
};

TEST_F(StatisticsTest, TheSheetAddsTheLocalPlayersGame) {
    PlayedToTheSheet();
    const auto games = statistics.Games("user1");
    ASSERT_TRUE(games.has_value());
    ASSERT_EQ(games->size(), 1u);
    const platform::GameResult &game = games->front();
    EXPECT_FALSE(game.Landlord);
    EXPECT_FALSE(game.Won);
    EXPECT_EQ(game.Gold, -6);
    EXPECT_EQ(game.Kicks, 1);
    EXPECT_EQ(game.Sweep, platform::Spring::None);
    // From the deal to the sheet on the client's clock.
    EXPECT_GE(game.LengthMs, 30000);
    EXPECT_LT(game.LengthMs, 31000);
    EXPECT_FALSE(game.Practice);
    EXPECT_EQ(StoreReports(), 0u);
}

TEST_F(StatisticsTest, AFailingStoreIsReportedOnceAndTheGameGoesOn) {
    statistics.broken = true;
    PlayedToTheSheet();
    Ticks(1);
    EXPECT_EQ(client->game.seats.GamesPlayed, 1);
    EXPECT_FALSE(client->game.GameInProgress);
    EXPECT_EQ(StoreReports(), 1u);

    SheetArrives();
    Ticks(5);
    EXPECT_EQ(client->game.seats.GamesPlayed, 2);
    EXPECT_EQ(StoreReports(), 1u);
    EXPECT_EQ(statistics.adds, 2);

    // Once a game reaches the store again, a new fault is news again.
    statistics.broken = false;
    SheetArrives();
    EXPECT_EQ(statistics.Games("user1")->size(), 1u);
    statistics.broken = true;
    SheetArrives();
    Ticks(5);
    EXPECT_EQ(StoreReports(), 2u);
}

TEST_F(StatisticsTest, ASpectatorKeepsNoGames) {
    PlayedToTheSheet(true);
    EXPECT_EQ(statistics.adds, 0);
}

TEST_F(StatisticsTest, TheRecordsWindowAndTheKeyOpenTheWindowOfThePlayer) {
    Dealt();
    platform::Form &main = client->forms.MainForm;
    main.Events.KeyDown('S', 0);
    EXPECT_EQ(statistics.windows, std::vector<std::string>{"user1"});

    client->forms.Hero.Visible = false;
    main.Events.Click(main("AnNiu", game::kHistoryButton));
    platform::Form &hero = client->forms.Hero;
    ASSERT_TRUE(hero.Visible);
    ASSERT_TRUE(hero("StatisticsButton").Visible);
    hero.Events.Click(hero("StatisticsButton"));
    EXPECT_EQ(statistics.windows.size(), 2u);

    // Where the program has no such window, the records window has no button.
    statistics.showable = false;
    hero.Visible = false;
    main.Events.Click(main("AnNiu", game::kHistoryButton));
    EXPECT_FALSE(hero("StatisticsButton").Visible);
}

platform::GameResult Game(bool won, std::int64_t gold, bool practice = false,
                          bool landlord = false) {
    platform::GameResult game;
    game.Won = won;
    game.Gold = gold;
    game.Practice = practice;
    game.Landlord = landlord;
    return game;
}

TEST(StatisticsFiguresTest, PracticeGamesNeitherCountNorBreakAStreak) {
    const std::vector<platform::GameResult> games = {
        Game(true, 10),  Game(true, 10),  Game(false, -40, true), Game(true, 10),
        Game(false, -5), Game(false, -5), Game(true, 90, true),   Game(false, -5),
    };
    const records::StatisticsFigures f = records::FiguresOf(games);
    EXPECT_EQ(f.Games, 6);
    EXPECT_EQ(f.PracticeGames, 2);
    EXPECT_EQ(f.LongestWinStreak, 3);
    EXPECT_EQ(f.LongestLossStreak, 3);
    EXPECT_EQ(f.GoldWon, 30);
    EXPECT_EQ(f.GoldLost, 15);
    EXPECT_FALSE(f.AverageLengthMs) << "no game had a known length";
    EXPECT_EQ(records::GoldCurve(games), (std::vector<std::int64_t>{10, 20, 30, 25, 20, 15}));
}

TEST(StatisticsFiguresTest, ThePlotAndTheRatesCoverTheLatestGamesInBlocks) {
    std::vector<platform::GameResult> games;
    for (int i = 0; i < 245; ++i) {
        // Every third game as landlord, won; the others lost as a farmer.
        games.push_back(Game(i % 3 == 0, i % 3 == 0 ? 2 : -1, false, i % 3 == 0));
    }
    games.push_back(Game(true, 1000, true));
    const std::vector<std::int64_t> curve = records::GoldCurve(games);
    ASSERT_EQ(curve.size(), records::kGoldCurveGames);
    // The curve starts at the 46th game: game 45 (index 45) is a landlord's.
    EXPECT_EQ(curve.front(), 2);
    EXPECT_EQ(curve.back(), 67 * 2 - 133);

    const std::vector<records::RateBlock> blocks = records::RatesPerBlock(games);
    ASSERT_EQ(blocks.size(), 13u);
    EXPECT_EQ(blocks[1].FirstGame, 21);
    EXPECT_EQ(blocks[1].Landlord, (records::RoleFigures{7, 7, 0}));
    EXPECT_EQ(blocks[1].Farmer, (records::RoleFigures{13, 0, 13}));
    EXPECT_EQ(blocks.back().FirstGame, 241);
    EXPECT_EQ(blocks.back().Landlord.Games + blocks.back().Farmer.Games, 5);
    EXPECT_EQ(records::WinRate(blocks[1].Landlord), 100.0);
    EXPECT_FALSE(records::WinRate(records::RoleFigures{}));
}

}  // namespace
}  // namespace tw::testing
