// A logged game replays as it was played: the real client in this process,
// on the real Qt services, plays whole games at the real table server with
// two bots (auto-play answers its prompts through the table's own buttons,
// so that its answers are sent the way a person's are), writing its game
// logs as it goes. The table it showed after every heartbeat that handled a
// Packet is kept; the replay of each log must show the same table at each of
// its steps, forwards and again backwards.
#include "records/replay.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis_checks.h"
#include "cards/auto_play.h"
#include "client/client.h"
#include "game/game_state.h"
#include "in_process_client.h"
#include "net/pump.h"
#include "qt_test_support.h"
#include "records/game_log.h"
#include "server_run.h"
#include "table/forms.h"

namespace {

using namespace std::chrono_literals;
using tw::platform::Element;
using tw::platform::Form;
using tw::testing::ServerRun;

constexpr const char *kLoginId = "player1";
constexpr int kGames = 2;
constexpr std::chrono::milliseconds kQuietGuard = 30s;
constexpr std::chrono::milliseconds kGameGuard = 120s;

// Only the live table has these: auto-play's button and the sign that it
// plays for the seat; the replay watches and plays for nobody.
bool LiveOnly(const Element &element) {
    return element.Name == "AutoPlayButton" || element.Name == "AutoPlaySign";
}

struct Shown {
    std::string Name;
    int Index;
    int Left, Top, Width, Height, Picture, ZOrder, FontSize;
    bool Enabled, Faded;
    std::uint32_t ForeColor;
    std::string Caption;
    std::vector<std::string> Lines;
    friend bool operator==(const Shown &, const Shown &) = default;
};

// The visible elements, each with its place in the stacking order (the
// order counts, not the counter's value, which the live client's earlier
// life has run up further).
std::vector<Shown> Table(const Form &form) {
    std::vector<Shown> shown;
    std::vector<int> depths;
    for (const Element &e : form.Elements()) {
        if (e.Visible && !LiveOnly(e)) {
            shown.push_back({e.Name, e.Index, e.Left, e.Top, e.Width, e.Height, e.Picture, e.ZOrder,
                             e.FontSize, e.Enabled, e.Faded, e.ForeColor, e.Caption, e.Lines});
            depths.push_back(e.ZOrder);
        }
    }
    std::sort(depths.begin(), depths.end());
    for (Shown &s : shown) {
        s.ZOrder = static_cast<int>(std::lower_bound(depths.begin(), depths.end(), s.ZOrder) -
                                    depths.begin());
    }
    return shown;
}

std::string Describe(const std::vector<Shown> &live, const std::vector<Shown> &replayed) {
    std::string text;
    std::map<std::pair<std::string, int>, const Shown *> byName;
    for (const Shown &s : replayed) {
        byName[{s.Name, s.Index}] = &s;
    }
    for (const Shown &s : live) {
        const auto found = byName.find({s.Name, s.Index});
        if (found == byName.end()) {
            text += "  only live: " + s.Name + "(" + std::to_string(s.Index) + ")\n";
        } else if (!(*found->second == s)) {
            const Shown &r = *found->second;
            text += "  differs: " + s.Name + "(" + std::to_string(s.Index) + ")";
            auto field = [&text](const char *name, auto a, auto b) {
                if (a != b) {
                    text +=
                        std::string(" ") + name + " " + std::to_string(a) + "/" + std::to_string(b);
                }
            };
            field("left", s.Left, r.Left);
            field("top", s.Top, r.Top);
            field("width", s.Width, r.Width);
            field("height", s.Height, r.Height);
            field("picture", s.Picture, r.Picture);
            field("z", s.ZOrder, r.ZOrder);
            field("font", s.FontSize, r.FontSize);
            field("enabled", s.Enabled, r.Enabled);
            field("faded", s.Faded, r.Faded);
            field("ink", s.ForeColor, r.ForeColor);
            if (s.Caption != r.Caption) {
                text += " caption '" + s.Caption + "'/'" + r.Caption + "'";
            }
            if (s.Lines != r.Lines) {
                text += " lines";
            }
            text += "\n";
        }
        byName.erase({s.Name, s.Index});
    }
    for (const auto &[key, s] : byName) {
        text += "  only replayed: " + key.first + "(" + std::to_string(key.second) + ")\n";
    }
    return text;
}

struct Sitting {
    int seed;
    const char *stage;
};

class ReplayGamesTest : public ::testing::TestWithParam<Sitting> {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_.isValid()); }
    QTemporaryDir runtime_;
};

TEST_P(ReplayGamesTest, EachStepShowsTheTableTheLiveGameShowed) {
    const Sitting sitting = GetParam();
    ASSERT_TRUE(tw::testing::UseClientFolders(runtime_.path()));
    ServerRun server(
        TABLE_SERVER_PATH,
        {"--port", "0", "--seed", QString::number(sitting.seed), "--stage", sitting.stage,
         "--wild-count", "4", "--kicks", "on", "--turn-time", "10", "--bot-fill", "0",
         "--bot-delay", "20", "--database", ":memory:", "--verbose"});
    ASSERT_TRUE(tw::testing::AwaitListening(server, kQuietGuard)) << server.Transcript();

    auto run = std::make_unique<tw::testing::InProcessClient>(kLoginId, *server.Port());
    tw::Client &client = run->client;
    const std::string folder = tw::records::GameLogFolder(run->services.desktop.StateFolder());
    client.records.Log.Folder = folder;
    // The live table after each heartbeat that handled a Packet of a log,
    // by log (its path) and record.
    std::map<std::string, std::map<std::size_t, std::vector<Shown>>> live;
    client.timers.TimerBong = run->services.clock.CreateTimer(50ms, [&client, &live] {
        const std::uint32_t before = client.records.Log.Written;
        const std::string path = client.records.Log.Path;
        tw::net::TimerBong_Timer(client);
        // A Packet is handled last in its tick: the tick's last record.
        const tw::records::GameLogState &log = client.records.Log;
        if (log.Written > 0 && (log.Path != path || log.Written > before)) {
            live[log.Path][log.Written - 1] = Table(client.forms.MainForm);
        }
    });
    ASSERT_TRUE(run->Start("replay_tests"));
    Form &main = client.forms.MainForm;
    main.Events.Click(main("AutoPlayButton"));
    ASSERT_TRUE(client.cards.autoPlay.On);

    const QRegularExpression over("^table \\d+: game (\\d+) over");
    while (static_cast<int>(server.CountOf(over)) < kGames) {
        const int overBefore = static_cast<int>(server.CountOf(over));
        ASSERT_TRUE(tw::testing::RunUntil(
            [&] {
                server.Read();
                return static_cast<int>(server.CountOf(over)) > overBefore || server.Ended();
            },
            kGameGuard))
            << server.Transcript();
        ASSERT_FALSE(server.Ended()) << server.Transcript();
        // The sheet's Packet reaches the client after the server's line.
        ASSERT_TRUE(tw::testing::RunUntil([&] { return !client.services.logFiles.Writing(); },
                                          kQuietGuard));
        if (static_cast<int>(server.CountOf(over)) < kGames) {
            ASSERT_TRUE(tw::testing::RunUntil(
                [&] {
                    return client.forms.Score.Visible && !client.game.GameInProgress &&
                           !client.game.ButtonLocked[tw::game::kContinueButton];
                },
                kQuietGuard));
            main.Events.Click(main("AnNiu", tw::game::kContinueButton));
        }
    }
    tw::records::ReplayOptions options;
    options.Screen = run->services.desktop.Screen();
    options.ConfigFolder = run->services.desktop.ConfigFolder();
    options.ShowHands = false;
    options.HideLiveControls = false;
    run.reset();

    tw::platform::DiskGameLogFiles logFiles;
    const std::vector<std::string> logs = tw::records::ListGameLogs(logFiles, folder);
    ASSERT_EQ(logs.size(), static_cast<std::size_t>(kGames));
    bool choiceClicked = false;
    for (const std::string &path : logs) {
        SCOPED_TRACE(path);
        const std::optional<tw::records::GameLog> log = tw::records::ReadGameLog(logFiles, path);
        ASSERT_TRUE(log);
        EXPECT_FALSE(log->Damage);
        ASSERT_TRUE(live.count(path));
        const auto &shown = live.at(path);
        tw::records::Replay replay(*log, options);
        EXPECT_FALSE(replay.Diverged());
        const int steps = static_cast<int>(replay.Steps().size());
        // A whole game: the deal, the landlord stage, dozens of plays, the sheet.
        EXPECT_GT(steps, 20);
        auto expectStep = [&](int step) {
            SCOPED_TRACE("step " + std::to_string(step));
            replay.GoTo(step);
            const std::size_t record = replay.Steps()[static_cast<std::size_t>(step - 1)].Record;
            ASSERT_TRUE(shown.count(record)) << "record " << record;
            std::vector<Shown> expected = shown.at(record);
            std::vector<Shown> replayed = Table(replay.Display().MainForm);
            if (path != logs.back()) {
                // A speech bubble shown again without a picture of its own
                // shows the last one of an earlier game, which no log of
                // this game holds.
                for (std::vector<Shown> *table : {&expected, &replayed}) {
                    for (Shown &s : *table) {
                        if (s.Name == "Speak") {
                            s.Picture = 0;
                        }
                    }
                }
            }
            EXPECT_TRUE(expected == replayed) << Describe(expected, replayed);
        };
        for (int step = 1; step <= steps; ++step) {
            expectStep(step);
        }
        for (int step = steps - 1; step >= 1; step -= 7) {
            expectStep(step);
        }
        EXPECT_TRUE(replay.Display().MainForm.Visible);
        const std::vector<tw::records::MoveAnalysis> analyses =
            tw::testing::ExpectEveryLocalMoveAnalysed(replay);
        if (!choiceClicked) {
            choiceClicked = tw::testing::ExpectChoiceShownOnClick(*log, options, analyses);
        }
    }
    // Auto-play plays the normal bot: somewhere in two games the hard one
    // would have played otherwise.
    EXPECT_TRUE(choiceClicked);
}

INSTANTIATE_TEST_SUITE_P(Sittings, ReplayGamesTest,
                         ::testing::Values(Sitting{3, "call"}, Sitting{8, "points"}),
                         [](const auto &param) {
                             return "seed" + std::to_string(param.param.seed) + "_" +
                                    param.param.stage;
                         });

}  // namespace
