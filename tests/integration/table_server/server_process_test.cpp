// The tarnwick-server program as scripts start it: the simulation, bad
// options, and accounts that outlive a killed server.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "net/protocol/seat_messages.h"
#include "scripted_client.h"

namespace {

namespace proto = tw::protocol;
using tw::server::test::ScriptedClient;
using tw::server::test::WaitFor;

// Result of one server run; exitCode stays -1 and both texts stay empty when the run timed out and
// was killed.
struct ProcessRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts SERVER_PATH with the given arguments and reads its output only after it exits. A run
// longer than 60 s is killed and returned as the default ProcessRun, so the caller's exit-code
// check fails instead of hanging.
ProcessRun RunServer(const QStringList &arguments) {
    QProcess process;
    process.start(SERVER_PATH, arguments);
    ProcessRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Six seeded games with an in-memory database should print one summary line and then one gold line
// per seat, in seat order 1 to 3, each tagged with the level given for it in --seat-levels.
TEST(ServerProcess, SimulatePrintsTheSummaryAndEachPlayersGold) {
    const QStringList arguments = {
        "--simulate", "6",        "--seed", "3",   "--stage",       "points",
        "--database", ":memory:", "--wild", "off", "--seat-levels", "hard,easy,normal"};
    const ProcessRun run = RunServer(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith("6 games, 6 finished")) << run.out.toStdString();
    EXPECT_TRUE(lines[0].contains("cards conserved"));
    EXPECT_TRUE(lines[0].contains("sheets consistent"));
    // Matches a line such as "player 2 (easy): gold -120 in 6 games, -20.00 a game": a one-digit
    // seat, a level word, signed gold and a two-decimal average.
    const QRegularExpression gold(
        R"(^player (\d) \((\w+)\): gold -?\d+ in 6 games, -?\d+\.\d\d a game$)");
    const char *levels[] = {"hard", "easy", "normal"};
    for (int player = 0; player < 3; ++player) {
        const auto match = gold.match(lines[player + 1]);
        ASSERT_TRUE(match.hasMatch()) << lines[player + 1].toStdString();
        EXPECT_EQ(match.captured(1).toInt(), player + 1);
        EXPECT_EQ(match.captured(2), levels[player]);
    }
    // The same seed gives the same games.
    EXPECT_EQ(RunServer(arguments).out, run.out);
}

// Each argument list must end the program with exit code 2 and a usage text on stderr that names
// at least one option.
TEST(ServerProcess, BadOptionsExitWithUsage) {
    for (const QStringList &arguments :
         {QStringList{"--stage", "auction"}, QStringList{"--wild-count", "5"},
          QStringList{"--refuse-login", "3"}, QStringList{"--drop-seat-at", "never"},
          QStringList{"--first-pane", QString(101, 'a')}, QStringList{"--database", ""},
          QStringList{"--bot-level", "expert"},
          QStringList{"--simulate", "5", "--seat-levels", "easy,hard"},
          QStringList{"--seat-levels", "easy,easy,easy"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ProcessRun run = RunServer(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains("--")) << run.err.toStdString();
    }
}

TEST(ServerProcess, AnUnusableDatabaseStopsTheServerAtStartUp) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The database path runs through a regular file, so it can never be opened or created.
    const QString path = folder.filePath("plain.txt/accounts.sqlite");
    const ProcessRun run = RunServer({"--port", "0", "--database", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("account database " + path)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("listening")) << run.err.toStdString();
}

// A server that keeps running until the test kills it.
class RunningServer {
public:
    // The environment is set before start so that the child process sees it.
    RunningServer(const QStringList &arguments, const QProcessEnvironment &environment) {
        process_.setProcessEnvironment(environment);
        process_.start(SERVER_PATH, arguments);
    }
    ~RunningServer() { Kill(); }

    // The port it listens on, once it says so.
    std::optional<quint16> Port() {
        // Polls stderr, adding it to err, until the listening line appears or the process has
        // ended. It returns nullopt if the process ended first or the guard ran out. With --port 0
        // this line is the only place the chosen port shows up.
        const QRegularExpression listening("listening on 127\\.0\\.0\\.1:(\\d+)");
        std::optional<quint16> port;
        WaitFor([&] {
            err += QString::fromUtf8(process_.readAllStandardError());
            const QRegularExpressionMatch match = listening.match(err);
            if (match.hasMatch()) {
                port = static_cast<quint16>(match.captured(1).toUInt());
            }
            return port.has_value() || process_.state() == QProcess::NotRunning;
        });
        return port;
    }
    // SIGKILL: nothing of the server's own shutdown runs.
    void Kill() {
        // Does nothing once the process has ended. Waiting for it to finish means the destructor
        // returns only after the process is gone.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // Everything Port has read from stderr so far; tests print it when a port never appears.
    QString err;

private:
    QProcess process_;
};

// The profile the server sends `loginId` for its own seat after a login.
std::optional<proto::PlayerProfile> LogInAndReadOwnProfile(quint16 port,
                                                           const std::string &loginId) {
    // The server sends one SeatTaken per seated player. Only the one whose SeatMask equals
    // OwnSeatMask carries this client's profile.
    ScriptedClient client(port);
    if (!client.Connected()) {
        return std::nullopt;
    }
    client.Login(loginId);
    const tw::platform::GbkCodec gbk;
    std::size_t from = 0;
    // Next moves `from` past each match, so every pass decodes a later packet. The loop ends with
    // nullopt when none arrives within the guard.
    while (const auto packet = client.Next(proto::kSeatTaken, from)) {
        const proto::SeatTaken seat = proto::SeatTaken::Decode(*packet, gbk);
        if (seat.SeatMask == seat.OwnSeatMask) {
            return seat.Profile;
        }
    }
    return std::nullopt;
}

TEST(ServerProcess, AccountsOutliveAKilledServer) {
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The default database location then falls inside the temporary folder.
    environment.insert("XDG_STATE_HOME", state.path());
    // A fill delay of 600000 ms keeps bots from filling the seats during the test.
    const QStringList quiet = {"--port", "0", "--bot-fill", "600000"};  // no bots, no game

    // The first run finds its database at the default place and creates it.
    RunningServer first(quiet, environment);
    const std::optional<quint16> firstPort = first.Port();
    ASSERT_TRUE(firstPort) << first.err.toStdString();
    const auto before = LogInAndReadOwnProfile(*firstPort, "ann");
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Logins, 1);
    EXPECT_EQ(before->Gold, 50000u);
    // The account file must already be written to disk, because a kill gives the server no chance
    // to flush it.
    first.Kill();
    const QString path = state.filePath("tarnwick-server/accounts.sqlite");
    ASSERT_TRUE(QFileInfo::exists(path));
    // The state folder must have no group or other permission bits set.
    EXPECT_EQ(QFileInfo(state.filePath("tarnwick-server")).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                   QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());

    // The second run is pointed at the same file and remembers the first login.
    RunningServer second(quiet + QStringList{"--database", path}, environment);
    const std::optional<quint16> secondPort = second.Port();
    ASSERT_TRUE(secondPort) << second.err.toStdString();
    const auto after = LogInAndReadOwnProfile(*secondPort, "ann");
    ASSERT_TRUE(after);
    // A second login on the reopened file raises Logins to 2, which shows the first login was
    // stored.
    EXPECT_EQ(after->Logins, 2);
    EXPECT_EQ(after->Gold, 50000u);
    // An unseen id still gets a fresh account with a single login.
    const auto stranger = LogInAndReadOwnProfile(*secondPort, "bob");
    ASSERT_TRUE(stranger);
    EXPECT_EQ(stranger->Logins, 1);
}

}  // namespace
