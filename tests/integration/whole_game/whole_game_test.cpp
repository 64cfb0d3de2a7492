// The real client left alone at the real table server, seated by the test as
// the game hall "Brelholt", with two quick bots and the shortest turn:
// - it plays game after game to the score sheet on its own clocks and says
//   ready for the next game when the wait after the sheet runs out;
// - it rides out a connection the server drops in the middle of a hand: it
//   reconnects, keeps its seat and its hand, and finishes the game.
// The server's verbose log shows who answered each of the person's prompts
// (the client itself, or the server stepping in for it) and what every seat
// played. Slow by nature: every prompt waits for the client's clock.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "left_alone.h"
#include "platform/qt/local_window_messages.h"
#include "qt_test_support.h"
#include "server_log.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::CardsOf;
using tw::testing::GameCards;
using tw::testing::MillisecondsBetween;
using tw::testing::PersonPrompt;
using tw::testing::PromptsOf;
using tw::testing::ServerRun;

// The client's clock answers a play turn a second after the turn's seconds.
constexpr const char *kTurnSeconds = "2";
constexpr const char *kBotDelay = "100";
// Seed 3: game 1 asks the person to call once and everybody passes, so the
// cards are dealt again; the person is offered a kick in each game.
constexpr const char *kGamesSeed = "3";
constexpr const char *kDropSeed = "5";
constexpr const char *kLoginId = "player1";

// A program starting, or a message crossing between programs.
constexpr std::chrono::milliseconds kProgramGuard = 30s;
// Two games with about three call and kick prompts of 11 s each, a few dozen
// turns of 3 s and the 16 s wait between them, on a sanitizer build.
constexpr std::chrono::milliseconds kTwoGames = 330s;
constexpr std::chrono::milliseconds kOneGame = 200s;

// The client's wait after the sheet: 15 seconds counted down on its clock.
constexpr int kNextGameWaitMs = 15000;

// A table of its own, a verbose log, and these settings.
// The seeds below were chosen for what they ask of the person (a call, kicks,
// turns); the easy bots' answers follow from the deal alone, so they keep doing so.
QStringList ServerArguments(const QStringList &settings) {
    return QStringList{"--port", "0",          "--bot-fill", "0",        "--bot-level",
                       "easy",   "--database", ":memory:",   "--verbose"} +
           settings;
}

class WholeGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        // This process is the game hall: its window-message folder is the
        // client's runtime folder.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        windows_.emplace();
        ASSERT_TRUE(
            windows_->Listen("Brelholt", [](const tw::platform::WindowMessage &) { return 0u; }));
    }
    void TearDown() override {
        if (client_.state() != QProcess::NotRunning) {
            client_.kill();
            client_.waitForFinished(static_cast<int>(kProgramGuard.count()));
        }
        windows_.reset();
    }

    // Waits for the server's port and starts the client at it.
    void StartClient(ServerRun &server) {
        ASSERT_TRUE(tw::testing::RunUntil(
            [&] {
                server.Read();
                return server.Port() || server.Ended();
            },
            kProgramGuard));
        ASSERT_TRUE(server.Port()) << server.Transcript();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        environment.insert("XDG_STATE_HOME", runtime_.path() + "/state");
        client_.setProcessEnvironment(environment);
        client_.start(TARNWICK_PATH,
                      {QString("%1$$127.0.0.1$%2$Room$0$$0$$$").arg(kLoginId).arg(*server.Port())});
    }

    // Runs until done() holds after a read of the server's log, or either
    // program ends.
    bool RunUntil(ServerRun &server, const std::function<bool()> &done,
                  std::chrono::milliseconds guard) {
        return tw::testing::RunUntil(
                   [&] {
                       server.Read();
                       return done() || server.Ended() || client_.state() == QProcess::NotRunning;
                   },
                   guard) &&
               done();
    }

    std::string Transcript(const ServerRun &server) {
        return server.Transcript() + "-- client:\n" +
               QString::fromUtf8(client_.readAllStandardError()).toStdString();
    }

    QTemporaryDir runtime_;
    std::optional<tw::platform::qt::LocalWindowMessages> windows_;
    QProcess client_;
};

QRegularExpression Line(const QString &pattern) {
    return QRegularExpression("^" + pattern + "$");
}

// The last line the server writes at a game's sheet: what seat 2 still holds.
// A suite that stops reading at the "game over" line races the lines after it.
QRegularExpression SheetLogged(int game) {
    return Line("table \\d+ game " + QString::number(game) + ": seat 2 \\(.*\\) holds \\d+ cards");
}

const QString kPerson = "seat \\d \\(" + QString(kLoginId) + "\\)";

// Every prompt to the person was answered once, by the client itself, as a
// client left alone answers.
void ExpectEachPromptAnsweredOnceByTheClient(const std::vector<PersonPrompt> &prompts,
                                             const ServerRun &server,
                                             const std::string &transcript) {
    for (const PersonPrompt &prompt : prompts) {
        SCOPED_TRACE("table " + prompt.Table.toStdString() + " " + prompt.Kind.toStdString() +
                     " at line " + std::to_string(prompt.AskedAt));
        ASSERT_EQ(prompt.Moves.size(), 1u) << transcript;
        tw::testing::ExpectTheMoveOfAClientLeftAlone(prompt.Kind, prompt.Moves[0], transcript);
    }
    EXPECT_EQ(server.CountOf(Line("table \\d+ step-in: " + kPerson + " .*")), 0u) << transcript;
}

// Nothing the client sent was refused or ignored.
void ExpectNothingRefused(const ServerRun &server, const std::string &transcript) {
    const QRegularExpression seated(Line(QString(kLoginId) + " takes seat (\\d) at table (\\d+)"));
    for (const tw::testing::LogLine &line : server.lines) {
        if (const auto match = seated.match(line.Text); match.hasMatch()) {
            EXPECT_EQ(server.CountOf(Line("table " + match.captured(2) + " seat " +
                                          match.captured(1) + ": rejected: .*")),
                      0u)
                << transcript;
        }
    }
    EXPECT_EQ(server.CountOf(Line(QString(kLoginId) + ": .*ignored")), 0u) << transcript;
}

// Every card of the first games is accounted for at their sheets: what each
// seat played and what it still held make its dealt hand (17, the landlord 20).
void ExpectCardsConserved(const GameCards &games, int gameCount, const std::string &transcript) {
    for (int game = 1; game <= gameCount; ++game) {
        const auto found = games.find(game);
        ASSERT_NE(found, games.end()) << "game " << game << "\n" << transcript;
        const auto &seats = found->second;
        for (std::size_t s = 0; s < seats.size(); ++s) {
            SCOPED_TRACE("game " + std::to_string(game) + " seat " + std::to_string(s));
            ASSERT_TRUE(seats[s].Held.has_value()) << transcript;
            EXPECT_EQ(seats[s].Played + *seats[s].Held, seats[s].Landlord ? 20 : 17) << transcript;
        }
    }
}

TEST_F(WholeGameTest, TheClientLeftAlonePlaysGameAfterGameAndSaysReadyAfterTheWait) {
    ServerRun server(TABLE_SERVER_PATH,
                     ServerArguments({"--seed", kGamesSeed, "--stage", "call", "--turn-time",
                                      kTurnSeconds, "--bot-delay", kBotDelay}));
    StartClient(server);
    const QRegularExpression secondSheet = SheetLogged(2);
    const bool finished = RunUntil(
        server, [&] { return server.CountOf(secondSheet) == 1; }, kTwoGames);
    const std::string transcript = Transcript(server);
    ASSERT_TRUE(finished) << transcript;
    ASSERT_EQ(client_.state(), QProcess::Running) << transcript;

    const std::vector<PersonPrompt> prompts = PromptsOf(server.lines, kLoginId);
    // The seed asks the person to call, offers it kicks and gives it turns.
    const auto count = [&](const QString &kind) {
        return std::count_if(prompts.begin(), prompts.end(),
                             [&](const PersonPrompt &p) { return p.Kind.startsWith(kind); });
    };
    EXPECT_GE(count("call prompt"), 1) << transcript;
    EXPECT_GE(count("kick offer"), 2) << transcript;
    EXPECT_GE(count("play turn"), 2) << transcript;
    ExpectEachPromptAnsweredOnceByTheClient(prompts, server, transcript);
    ExpectNothingRefused(server, transcript);
    ExpectCardsConserved(CardsOf(server.lines), 2, transcript);

    // The first sheet, then the client's ready when its wait ran out, then
    // the next deal: the ready comes from the client's clock, not at once.
    const auto firstOver = server.Matching(Line("table \\d+: game 1 over, seat \\d went out"));
    const auto ready = server.Matching(Line("table \\d+: " + kPerson + " is ready"));
    const auto secondDeal = server.Matching(Line("table \\d+ game 2: dealt"));
    ASSERT_EQ(firstOver.size(), 1u) << transcript;
    ASSERT_EQ(ready.size(), 1u) << transcript;
    ASSERT_FALSE(secondDeal.empty()) << transcript;
    ASSERT_LT(firstOver[0], ready[0]) << transcript;
    ASSERT_LT(ready[0], secondDeal[0]) << transcript;
    const int waited =
        MillisecondsBetween(server.lines[firstOver[0]].Time, server.lines[ready[0]].Time);
    EXPECT_GE(waited, kNextGameWaitMs - 500) << transcript;
    // The wait and a tick or two, not a second wait of the server's.
    EXPECT_LE(waited, kNextGameWaitMs + 10000) << transcript;
    EXPECT_LE(MillisecondsBetween(server.lines[ready[0]].Time, server.lines[secondDeal[0]].Time),
              5000)
        << transcript;
    std::printf("[ whole game ] the ready came %d ms after the first sheet\n", waited);
}

TEST_F(WholeGameTest, ADropInTheMiddleOfAHandIsRiddenOutAndTheGameFinished) {
    ServerRun server(TABLE_SERVER_PATH, ServerArguments({"--seed", kDropSeed, "--stage", "call",
                                                         "--turn-time", kTurnSeconds, "--bot-delay",
                                                         kBotDelay, "--drop-seat-at", "turn"}));
    StartClient(server);
    // Finished: the sheet, and the client's ready after it, which it says
    // only once it has read the sheet and run out its wait.
    const QRegularExpression over(Line("table \\d+: game 1 over, seat \\d went out"));
    const QRegularExpression ready(Line("table \\d+: " + kPerson + " is ready"));
    const bool finished = RunUntil(
        server, [&] { return server.CountOf(SheetLogged(1)) == 1 && server.CountOf(ready) == 1; },
        kOneGame);
    const std::string transcript = Transcript(server);
    ASSERT_TRUE(finished) << transcript;
    ASSERT_EQ(client_.state(), QProcess::Running) << transcript;

    // The drop, noticed by the server; then the reconnect with the session
    // tag, once, and the game's end after it.
    const auto dropped =
        server.Matching(Line("fault: connection of '" + QString(kLoginId) + "' dropped at turn"));
    const auto lost = server.Matching(Line("table \\d+ seat \\d: connection lost during a game"));
    const auto reconnected = server.Matching(
        Line("reconnect of '" + QString(kLoginId) + "' with \\d+ packets to catch up"));
    ASSERT_EQ(dropped.size(), 1u) << transcript;
    ASSERT_EQ(lost.size(), 1u) << transcript;
    ASSERT_EQ(reconnected.size(), 1u) << transcript;
    EXPECT_EQ(server.CountOf(Line("reconnect of .* refused")), 0u) << transcript;
    EXPECT_LT(dropped[0], lost[0]) << transcript;
    EXPECT_LT(lost[0], reconnected[0]) << transcript;
    EXPECT_LT(reconnected[0], server.Matching(over)[0]) << transcript;

    // The drop came with the report that handed the person its turn: that
    // turn was open through the outage, and the client's answer to it
    // reached the server after the reconnect Packet, once.
    const std::vector<PersonPrompt> prompts = PromptsOf(server.lines, kLoginId);
    const auto open = std::find_if(prompts.begin(), prompts.end(),
                                   [&](const PersonPrompt &p) { return p.AskedAt > dropped[0]; });
    ASSERT_NE(open, prompts.end()) << transcript;
    EXPECT_EQ(open->Kind, "play turn") << transcript;
    EXPECT_LT(open->AskedAt, reconnected[0]) << transcript;
    ASSERT_EQ(open->MovesAt.size(), 1u) << transcript;
    EXPECT_GT(open->MovesAt[0], reconnected[0]) << transcript;
    // The turns after it were the client's too.
    EXPECT_GE(std::count_if(open, prompts.end(),
                            [](const PersonPrompt &p) { return p.Kind == "play turn"; }),
              2)
        << transcript;

    ExpectEachPromptAnsweredOnceByTheClient(prompts, server, transcript);
    ExpectNothingRefused(server, transcript);
    ExpectCardsConserved(CardsOf(server.lines), 1, transcript);
}

}  // namespace
