// Auto-play plays whole games: a real client on the real Qt services in this
// process, seated by this process as the game hall at the real table server
// with two bots, switched to auto-play by its button and then left alone but
// for the continue button after each score sheet (a click that is no press
// on the table's cards or buttons, so auto-play stays on).
//
// The server's log shows that the client answered every prompt of its seat
// itself (the server never stepped in for it), that nothing it sent was
// refused, and that every game ended. At every play turn the seat's view of
// the game, from which the bots' library chooses the play, adds up.
#include "cards/auto_play.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <string>

#include "cards/seat_view.h"
#include "client/client.h"
#include "game/game_state.h"
#include "in_process_client.h"
#include "qt_test_support.h"
#include "server_run.h"
#include "table/forms.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::ServerRun;

constexpr const char *kLoginId = "player1";
constexpr int kGames = 2;
// Long enough for a program start, a trick of bots and a prompt's second.
constexpr std::chrono::milliseconds kQuietGuard = 30s;
constexpr std::chrono::milliseconds kGameGuard = 120s;
constexpr std::chrono::milliseconds kWholeRun = 200s;
// The turn clocks run this long, so that an answer auto-play failed to give
// (left to the client's own clock) stands out from its one-second answers.
constexpr int kTurnTimeSeconds = 10;
constexpr int kSlowestAnswerMs = 4000;

struct Sitting {
    int seed;
    const char *stage;
};

class AutoPlayGamesTest : public ::testing::TestWithParam<Sitting> {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }
    QTemporaryDir runtime_;
};

TEST_P(AutoPlayGamesTest, AutoPlayPlaysWholeGamesWithNothingRefused) {
    const Sitting sitting = GetParam();
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(tw::testing::UseClientFolders(runtime_.path()));

    // Kicks on, four wild cards, fast bots.
    ServerRun server(
        TABLE_SERVER_PATH,
        {"--port", "0", "--seed", QString::number(sitting.seed), "--stage", sitting.stage,
         "--wild-count", "4", "--kicks", "on", "--turn-time", QString::number(kTurnTimeSeconds),
         "--bot-fill", "0", "--bot-delay", "20", "--database", ":memory:", "--verbose"});
    ASSERT_TRUE(tw::testing::AwaitListening(server, kQuietGuard)) << server.Transcript();

    auto run = std::make_unique<tw::testing::InProcessClient>(kLoginId, *server.Port());
    ASSERT_TRUE(run->Start("auto_play_tests"));
    tw::Client &client = run->client;
    tw::platform::Form &main = client.forms.MainForm;
    // The button as the view reports a click on it.
    main.Events.Click(main("AutoPlayButton"));
    ASSERT_TRUE(client.cards.autoPlay.On);

    const QRegularExpression over("^table \\d+: game (\\d+) over");
    int continued = 0;
    int turnsLooked = 0;
    int viewsAmiss = 0;
    const auto lookAtTheView = [&client, &turnsLooked, &viewsAmiss] {
        if (tw::cards::OpenSeatPrompt(client) == tw::cards::SeatPrompt::Play) {
            ++turnsLooked;
            viewsAmiss += tw::bot::IsConsistent(tw::cards::LocalSeatView(client)) ? 0 : 1;
        }
    };
    while (static_cast<int>(server.CountOf(over)) < kGames) {
        const int overBefore = static_cast<int>(server.CountOf(over));
        const bool moved = tw::testing::RunUntil(
            [&] {
                server.Read();
                lookAtTheView();
                return static_cast<int>(server.CountOf(over)) > overBefore || server.Ended();
            },
            kGameGuard);
        ASSERT_TRUE(moved) << server.Transcript();
        ASSERT_LT(std::chrono::steady_clock::now() - started, kWholeRun) << server.Transcript();
        ASSERT_FALSE(server.Ended()) << server.Transcript();
        if (static_cast<int>(server.CountOf(over)) < kGames) {
            // The sheet: continue at once rather than wait for its clock.
            ASSERT_TRUE(tw::testing::RunUntil(
                [&] {
                    const tw::game::GameState &game = client.game;
                    return client.forms.Score.Visible && !game.GameInProgress &&
                           !game.ButtonLocked[tw::game::kContinueButton];
                },
                kQuietGuard));
            main.Events.Click(main("AnNiu", tw::game::kContinueButton));
            ++continued;
        }
        EXPECT_TRUE(client.cards.autoPlay.On) << "auto-play stopped after game " << continued + 1;
    }
    EXPECT_TRUE(main("AutoPlaySign").Visible);
    EXPECT_GT(turnsLooked, 0);
    EXPECT_EQ(viewsAmiss, 0) << "of " << turnsLooked << " looks at a play turn";
    run.reset();
    server.Read();

    const std::string transcript = server.Transcript();
    const QString who = QString("seat (\\d) \\(%1\\)").arg(kLoginId);
    const QRegularExpression seated(QString("^%1 takes seat (\\d) at table").arg(kLoginId));
    std::size_t from = 0;
    const auto seat = server.Find(seated, from);
    ASSERT_TRUE(seat) << transcript;
    const QRegularExpression rejected(
        QString("^table \\d+ seat %1: rejected: ").arg(seat->captured(1)));
    const QRegularExpression stepIn("^table \\d+ step-in: " + who + " ");
    const QRegularExpression answer("^table \\d+ answer: " + who + " ");
    const QRegularExpression played("^table \\d+ answer: " + who + " play turn: play of ");
    EXPECT_EQ(server.CountOf(rejected), 0u) << transcript;
    EXPECT_EQ(server.CountOf(stepIn), 0u) << transcript;
    EXPECT_GT(server.CountOf(answer), 0u) << transcript;
    EXPECT_GT(server.CountOf(played), 0u) << transcript;
    // Each answer came about a second after the line before it (the prompt),
    // not when a clock ran out.
    for (const std::size_t at : server.Matching(answer)) {
        std::size_t before = at;
        while (before > 0 && server.lines[before - 1].Time.isNull()) {
            --before;
        }
        ASSERT_GT(before, 0u);
        EXPECT_LT(
            tw::testing::MillisecondsBetween(server.lines[before - 1].Time, server.lines[at].Time),
            kSlowestAnswerMs)
            << server.lines[at].Text.toStdString() << "\n"
            << transcript;
    }
    std::printf("seed %d (%s): %zu answers, %zu plays in %.1f s\n", sitting.seed, sitting.stage,
                server.CountOf(answer), server.CountOf(played),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

INSTANTIATE_TEST_SUITE_P(Sittings, AutoPlayGamesTest,
                         ::testing::Values(Sitting{11, "call"}, Sitting{5, "points"}),
                         [](const ::testing::TestParamInfo<Sitting> &row) {
                             return std::string(row.param.stage) + std::to_string(row.param.seed);
                         });

}  // namespace
