// The real client, seated by a game hall at the real table server with two
// bots, through the landlord stage and the kicks: the server's log shows who
// answered each of the person's prompts, the client itself or the server
// stepping in for it.
//
// Two sittings run side by side, each with its own server, client and
// runtime folder, because every prompt the client leaves to its clock costs
// about eleven seconds:
// - the call stage, with the test as the game hall "Brelholt": the client is
//   seated, plays up to the first play of the game, is sent away (1024) and
//   seated again (22) at a fresh table for the next game;
// - points bidding, seated by the real game hall program (tarnwick-lobby).
// The seeds are chosen so that the person is asked: see kCallSeed and
// kPointsSeed.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/local_window_messages.h"
#include "qt_test_support.h"
#include "server_run.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::LogLine;
using tw::testing::ServerRun;

// Seed 3, call stage, the person in seat 0 passing every call and declining
// every kick: game 1 asks the person second, everybody passes and the cards
// are dealt again; then bot 1 calls, the person declines the first kick and
// the bots kick up to level 4. Game 2: bot 2 calls before the person is
// asked; the person declines its kick.
constexpr int kCallSeed = 3;
constexpr int kCallGames = 2;
// Seed 1, points bidding: both bots bid before the person, whose bid the
// server makes; bot 2 is landlord, bot 1 kicks, the person declines.
constexpr int kPointsSeed = 1;

// Two sittings with three to four prompts of 11 to 25 seconds each, on a
// sanitizer build: the whole test waits at most this long.
constexpr std::chrono::milliseconds kWholeRun = 80s;
// A program starting, or a message crossing between programs.
constexpr std::chrono::milliseconds kProgramGuard = 30s;

// A table of its own with two fast bots, and a verbose log. The seeds were
// chosen for the prompts they bring the person, which follow from the deal
// alone with the easy bots.
QStringList ServerArguments(const QString &stage, int seed) {
    return {"--port",      "0",    "--seed",      QString::number(seed),
            "--stage",     stage,  "--turn-time", "5",
            "--bot-fill",  "0",    "--bot-delay", "100",
            "--bot-level", "easy", "--database",  ":memory:",
            "--verbose"};
}

// One prompt to the person as the server logged it, and what answered it.
struct PersonPrompt {
    QString Table;
    QString Kind;  // "call prompt", "bid prompt", "kick offer (level 1)", "play turn"
    QTime Asked;
    std::vector<QString> Moves;  // "answer: pass", "step-in: pass", ...
    std::vector<QTime> MoveTimes;
};

struct PersonRecord {
    std::vector<PersonPrompt> Prompts;
    std::vector<QString> Rejected;
};

// Reads the person's prompts and their answers out of the verbose log. A
// prompt line names the seat and the prompt; the move that follows on the
// same table for the same seat and prompt is its answer.
PersonRecord RecordOf(const std::vector<LogLine> &lines, const QString &loginId) {
    const QString who = "seat (\\d) \\(" + QRegularExpression::escape(loginId) + "\\)";
    const QRegularExpression prompt("^table (\\d+) prompt: " + who + " (.+)$");
    const QRegularExpression move("^table (\\d+) (answer|step-in|bot): " + who + " (.+): (.+)$");
    const QRegularExpression seated("^" + QRegularExpression::escape(loginId) +
                                    " takes seat (\\d) at table (\\d+)$");
    const QRegularExpression rejected("^table (\\d+) seat (\\d): rejected: (.+)$");
    PersonRecord record;
    std::map<QString, QString> seatAt;  // table -> the person's seat there
    for (const LogLine &line : lines) {
        const QRegularExpressionMatch seatLine = seated.match(line.Text);
        const QRegularExpressionMatch promptLine = prompt.match(line.Text);
        const QRegularExpressionMatch moveLine = move.match(line.Text);
        const QRegularExpressionMatch rejectLine = rejected.match(line.Text);
        if (seatLine.hasMatch()) {
            seatAt[seatLine.captured(2)] = seatLine.captured(1);
        } else if (promptLine.hasMatch()) {
            record.Prompts.push_back(
                {promptLine.captured(1), promptLine.captured(3), line.Time, {}, {}});
        } else if (moveLine.hasMatch()) {
            for (auto it = record.Prompts.rbegin(); it != record.Prompts.rend(); ++it) {
                if (it->Table == moveLine.captured(1) && it->Kind == moveLine.captured(4)) {
                    it->Moves.push_back(moveLine.captured(2) + ": " + moveLine.captured(5));
                    it->MoveTimes.push_back(line.Time);
                    break;
                }
            }
        } else if (rejectLine.hasMatch() &&
                   seatAt[rejectLine.captured(1)] == rejectLine.captured(2)) {
            record.Rejected.push_back(line.Text);
        }
    }
    return record;
}

int CountOf(const PersonRecord &record, const QString &kindPrefix) {
    return static_cast<int>(
        std::count_if(record.Prompts.begin(), record.Prompts.end(),
                      [&](const PersonPrompt &p) { return p.Kind.startsWith(kindPrefix); }));
}

// Each prompt of this kind was answered once, by `expected` ("answer: pass").
void ExpectAnsweredOnceBy(const PersonRecord &record, const QString &kindPrefix,
                          const QString &expected, const std::string &transcript) {
    for (const PersonPrompt &prompt : record.Prompts) {
        if (!prompt.Kind.startsWith(kindPrefix)) {
            continue;
        }
        SCOPED_TRACE("table " + prompt.Table.toStdString() + " " + prompt.Kind.toStdString() +
                     " at " + prompt.Asked.toString("HH:mm:ss.zzz").toStdString());
        ASSERT_EQ(prompt.Moves.size(), 1u) << transcript;
        EXPECT_EQ(prompt.Moves[0].toStdString(), expected.toStdString())
            << "after " << prompt.Asked.msecsTo(prompt.MoveTimes[0]) << " ms\n"
            << transcript;
    }
}

class LandlordStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(callRuntime_.isValid());
        ASSERT_TRUE(pointsRuntime_.isValid());
        // This process is the call sitting's game hall: its window-message
        // folder is the call sitting's runtime folder.
        qputenv("XDG_RUNTIME_DIR", callRuntime_.path().toUtf8());
        windows_.emplace();
    }
    void TearDown() override {
        if (client_.state() != QProcess::NotRunning) {
            client_.kill();
            client_.waitForFinished(static_cast<int>(kProgramGuard.count()));
        }
        if (lobbyClientPid_ > 0) {
            // Started detached by the game hall; ended by its id.
            ::kill(static_cast<pid_t>(lobbyClientPid_), SIGKILL);
        }
        if (lobby_.state() != QProcess::NotRunning) {
            lobby_.kill();
            lobby_.waitForFinished(static_cast<int>(kProgramGuard.count()));
        }
        windows_.reset();
    }

    static QProcessEnvironment Environment(const QTemporaryDir &runtime) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("XDG_STATE_HOME", runtime.path() + "/state");
        return environment;
    }

    QTemporaryDir callRuntime_;
    QTemporaryDir pointsRuntime_;
    std::optional<tw::platform::qt::LocalWindowMessages> windows_;
    QProcess client_;
    QProcess lobby_;
    qint64 lobbyClientPid_ = 0;
};

TEST_F(LandlordStageTest, TheClientAnswersItsCallsAndKicksAndLeavesItsBidToTheServer) {
    ServerRun callServer(TABLE_SERVER_PATH, ServerArguments("call", kCallSeed));
    ServerRun pointsServer(TABLE_SERVER_PATH, ServerArguments("points", kPointsSeed));
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            callServer.Read();
            pointsServer.Read();
            return (callServer.Port() || callServer.Ended()) &&
                   (pointsServer.Port() || pointsServer.Ended());
        },
        kProgramGuard));
    ASSERT_TRUE(callServer.Port()) << callServer.Transcript();
    ASSERT_TRUE(pointsServer.Port()) << pointsServer.Transcript();

    // The call sitting: this process is the game hall.
    ASSERT_TRUE(
        windows_->Listen("Brelholt", [](const tw::platform::WindowMessage &) { return 0u; }));
    client_.setProcessEnvironment(Environment(callRuntime_));
    client_.start(TARNWICK_PATH,
                  {QString("player1$$127.0.0.1$%1$Room$0$$0$$$").arg(*callServer.Port())});
    // The points sitting: the game hall program seats its own client.
    lobby_.setProcessEnvironment(Environment(pointsRuntime_));
    lobby_.start(LOBBY_PATH, {"--seat", "--client", TARNWICK_PATH, "--server-port",
                              QString::number(*pointsServer.Port()), "--login-id", "player2"});
    QString lobbyOutput;

    // The call sitting, step by step: seated at a table; the game there goes
    // as far as its first play; sent away; seated again for the next game.
    enum class Step { Seating, Playing, Leaving, Done };
    Step step = Step::Seating;
    QString table;
    int gamesPlayed = 0;
    std::size_t callFrom = 0;
    const QRegularExpression seated("^player1 takes seat \\d at table (\\d+)$");
    std::optional<QRegularExpression> played;
    std::optional<QRegularExpression> left;
    const auto callSitting = [&] {
        callServer.Read();
        switch (step) {
            case Step::Seating:
                if (const auto match = callServer.Find(seated, callFrom)) {
                    table = match->captured(1);
                    played.emplace("^table " + table +
                                   " (bot|step-in|answer): seat \\d \\(.*\\) play turn: ");
                    step = Step::Playing;
                }
                break;
            case Step::Playing:
                if (callServer.Find(*played, callFrom)) {
                    if (++gamesPlayed == kCallGames) {
                        step = Step::Done;
                        break;
                    }
                    // Leave at once (1024) and let the bot finish that game.
                    windows_->Post("qorvu", {1024, 0, 0});
                    left.emplace("^player1: connection closed away from the tables$");
                    step = Step::Leaving;
                }
                break;
            case Step::Leaving:
                // The client closes its socket a moment after the leave
                // packet; a connect message before that would be undone.
                if (callServer.Find(*left, callFrom)) {
                    windows_->Post("qorvu", {22, 0, 0});
                    step = Step::Seating;
                }
                break;
            case Step::Done:
                break;
        }
        return step == Step::Done;
    };
    std::size_t pointsFrom = 0;
    const QRegularExpression pointsPlayed(
        "^table \\d+ (bot|step-in|answer): seat \\d \\(.*\\) play turn: ");
    bool pointsDone = false;
    const QRegularExpression lobbyClient("（进程 (\\d+)）");
    const auto pointsSitting = [&] {
        pointsServer.Read();
        lobbyOutput += QString::fromUtf8(lobby_.readAllStandardOutput());
        if (const auto match = lobbyClient.match(lobbyOutput); match.hasMatch()) {
            lobbyClientPid_ = match.captured(1).toLongLong();
        }
        pointsDone = pointsDone || pointsServer.Find(pointsPlayed, pointsFrom).has_value();
        return pointsDone;
    };
    const bool finished = tw::testing::RunUntil(
        [&] {
            const bool call = callSitting();
            const bool points = pointsSitting();
            return (call && points) || client_.state() == QProcess::NotRunning;
        },
        kWholeRun);
    const std::string callTranscript =
        callServer.Transcript() + "-- client:\n" +
        QString::fromUtf8(client_.readAllStandardError()).toStdString();
    const std::string pointsTranscript =
        pointsServer.Transcript() + "-- game hall:\n" + lobbyOutput.toStdString();
    ASSERT_TRUE(finished) << "call sitting:\n"
                          << callTranscript << "\npoints sitting:\n"
                          << pointsTranscript;
    ASSERT_EQ(client_.state(), QProcess::Running) << callTranscript;

    {
        SCOPED_TRACE("call stage");
        const PersonRecord person = RecordOf(callServer.lines, "player1");
        // The seed asks the person to call once and offers it two kicks; it
        // passes and declines on its own clock, once each, never the server.
        EXPECT_GE(CountOf(person, "call prompt"), 1) << callTranscript;
        EXPECT_GE(CountOf(person, "kick offer"), 2) << callTranscript;
        ExpectAnsweredOnceBy(person, "call prompt", "answer: pass", callTranscript);
        ExpectAnsweredOnceBy(person, "kick offer", "answer: decline", callTranscript);
        EXPECT_TRUE(person.Rejected.empty()) << callTranscript;
        // Everybody passed once and the cards were dealt again; every game
        // found its landlord and went on to its plays.
        std::size_t from = 0;
        EXPECT_TRUE(callServer.Find(
            QRegularExpression("nobody became landlord, the cards are dealt again$"), from))
            << callTranscript;
        from = 0;
        int landlords = 0;
        while (callServer.Find(
            QRegularExpression("^table \\d+ game \\d+: seat \\d \\(bot\\d+\\) is landlord, "
                               "base score 10$"),
            from)) {
            ++landlords;
        }
        EXPECT_EQ(landlords, kCallGames) << callTranscript;
        // Sent away by the game hall, the client said so before it hung up.
        from = 0;
        int leaves = 0;
        while (callServer.Find(QRegularExpression("^player1: leaves table \\d+$"), from)) {
            ++leaves;
        }
        EXPECT_EQ(leaves, kCallGames - 1) << callTranscript;
    }
    {
        SCOPED_TRACE("points bidding");
        const PersonRecord person = RecordOf(pointsServer.lines, "player2");
        // The client sends nothing when its bid clock runs out: the server
        // bids nothing for it. Its kick it declines itself.
        EXPECT_EQ(CountOf(person, "bid prompt"), 1) << pointsTranscript;
        EXPECT_GE(CountOf(person, "kick offer"), 1) << pointsTranscript;
        ExpectAnsweredOnceBy(person, "bid prompt", "step-in: pass", pointsTranscript);
        ExpectAnsweredOnceBy(person, "kick offer", "answer: decline", pointsTranscript);
        EXPECT_TRUE(person.Rejected.empty()) << pointsTranscript;
        std::size_t from = 0;
        EXPECT_TRUE(pointsServer.Find(
            QRegularExpression("^table \\d+ game 1: seat \\d \\(bot\\d+\\) is landlord, "
                               "base score [123]0$"),
            from))
            << pointsTranscript;
    }
}

}  // namespace
