// The boss key end to end: the real game hall window (in this process) seats
// the real client at the real table server with an idle limit of one turn.
// The client's first play turn that runs out hides the table and the hall as
// F1 does; F1 in the hall brings the table back, which sends the hall behind
// it again; and the table, back in play, counts its idle turns again and
// hides itself at the next one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "lobby/lobby_window.h"
#include "lobby/message_names.h"
#include "platform/qt/local_window_messages.h"
#include "qt_test_support.h"
#include "server_run.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::ServerRun;

constexpr std::chrono::milliseconds kProgramGuard = 30s;
// From the deal to the person's first play turn: a call prompt of 10 s, a
// kick offer of 10 s and a few bot moves; or the 15 s wait and a new deal
// when a game ends first.
constexpr std::chrono::milliseconds kToAPlayTurn = 120s;

class BossKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        messages_ = std::make_unique<tw::platform::qt::LocalWindowMessages>();
    }
    void TearDown() override {
        if (client_.state() != QProcess::NotRunning) {
            client_.kill();
            client_.waitForFinished(static_cast<int>(kProgramGuard.count()));
        }
        hall_.reset();
        messages_.reset();
    }

    // The hall, seating the client at the server's port.
    void SeatAt(int port) {
        tw::lobby::SeatFields fields;
        fields.ServerPort = port;
        hall_ = std::make_unique<tw::lobby::LobbyWindow>(
            *messages_,
            [this](const QString &program, const QStringList &arguments) -> std::optional<qint64> {
                QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
                environment.insert("QT_QPA_PLATFORM", "offscreen");
                environment.insert("XDG_RUNTIME_DIR", runtime_.path());
                environment.insert("XDG_STATE_HOME", runtime_.path() + "/state");
                client_.setProcessEnvironment(environment);
                client_.start(program, arguments);
                if (!client_.waitForStarted(static_cast<int>(kProgramGuard.count()))) {
                    return std::nullopt;
                }
                return client_.processId();
            },
            TARNWICK_PATH, fields);
        ASSERT_TRUE(hall_->StartListening());
        hall_->show();
        ASSERT_TRUE(hall_->Seat()) << hall_->Status().toStdString();
    }

    // How often the table has sent the hall behind it.
    int Minimised() const {
        const QString line = tw::lobby::DescribeReceived(
            {tw::platform::kSysCommand, tw::platform::kCommandMinimise, 0});
        int count = 0;
        for (const QString &logged : hall_->LogLines()) {
            count += logged.endsWith(line) ? 1 : 0;
        }
        return count;
    }

    bool RunUntil(ServerRun &server, const std::function<bool()> &done,
                  std::chrono::milliseconds guard) {
        return tw::testing::RunUntil(
                   [&] {
                       server.Read();
                       return done() || client_.state() == QProcess::NotRunning;
                   },
                   guard) &&
               done();
    }

    std::string Transcript(const ServerRun &server) {
        std::string text = server.Transcript() + "-- hall:\n";
        for (const QString &line : hall_->LogLines()) {
            text += line.toStdString() + "\n";
        }
        return text + "-- client:\n" +
               QString::fromUtf8(client_.readAllStandardError()).toStdString();
    }

    QTemporaryDir runtime_;
    std::unique_ptr<tw::platform::qt::LocalWindowMessages> messages_;
    std::unique_ptr<tw::lobby::LobbyWindow> hall_;
    QProcess client_;
};

TEST_F(BossKeyTest, TheIdleLimitHidesTableAndHallAndTheHallsF1BringsThemBack) {
    ServerRun server(
        TABLE_SERVER_PATH,
        {"--port", "0", "--bot-fill", "0", "--database", ":memory:", "--verbose", "--seed", "3",
         "--stage", "call", "--turn-time", "2", "--idle-limit", "1", "--bot-delay", "100"});
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            server.Read();
            return server.Port() || server.Ended();
        },
        kProgramGuard));
    ASSERT_TRUE(server.Port()) << server.Transcript();
    SeatAt(*server.Port());

    // The table fills and sends the hall behind it; the person's first play
    // turn runs out and the table hides itself and the hall.
    const QRegularExpression playTurn("^table \\d+ prompt: seat \\d \\(player1\\) play turn$");
    ASSERT_TRUE(RunUntil(
        server, [&] { return Minimised() == 2; }, kToAPlayTurn))
        << Transcript(server);
    EXPECT_GE(server.CountOf(playTurn), 1u) << Transcript(server);
    EXPECT_TRUE(hall_->isMinimized());

    // F1 in the hall: the hall comes up and asks the table back; the table
    // comes back and sends the hall behind it, as when it filled up.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(hall_.get(), &f1);
    EXPECT_FALSE(hall_->isMinimized());
    ASSERT_TRUE(RunUntil(
        server, [&] { return Minimised() == 3; }, kProgramGuard))
        << Transcript(server);
    EXPECT_TRUE(hall_->isMinimized());

    // Back in play, the table counts its idle turns again: the next turn
    // that runs out hides it once more.
    ASSERT_TRUE(RunUntil(
        server, [&] { return Minimised() == 4; }, kToAPlayTurn))
        << Transcript(server);
    EXPECT_EQ(client_.state(), QProcess::Running) << Transcript(server);
}

}  // namespace
