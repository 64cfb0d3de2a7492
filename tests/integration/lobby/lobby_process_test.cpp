// The tarnwick-lobby program started the way people and the run script start
// it: its refusals, seating at start-up, and seating the real table against a
// game server on loopback.
#include <gtest/gtest.h>
#include <signal.h>

#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>

#include "lobby/lobby_window.h"
#include "net/protocol/session_messages.h"
#include "platform/qt/local_window_messages.h"
#include "wait_for.h"

namespace tw::lobby {
namespace {

using test::WaitFor;

// Each test gets a private runtime directory that the test and the child lobby both see through
// XDG_RUNTIME_DIR. The window-message endpoints, the pid file and the table's record of its
// arguments therefore stay inside that directory.
class LobbyProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        // This is set in the test process before messages_ is made, so the test's own
        // LocalWindowMessages works in the same directory as the child.
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        messages_.emplace();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the lobby's window run with no display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", runtime_.path());
        // A state directory under the temporary directory keeps whatever the lobby saves out of
        // the user's home.
        environment.insert("XDG_STATE_HOME", runtime_.path() + "/state");
        lobby_.setProcessEnvironment(environment);
        // Output is gathered as it arrives, because the tests look for text while the lobby is
        // still running.
        QObject::connect(&lobby_, &QProcess::readyReadStandardOutput,
                         [this] { output_ += QString::fromUtf8(lobby_.readAllStandardOutput()); });
        QObject::connect(&lobby_, &QProcess::readyReadStandardError,
                         [this] { errors_ += QString::fromUtf8(lobby_.readAllStandardError()); });
    }
    void TearDown() override {
        // The table was started detached, so it is ended here by its process id.
        QFile pidFile(Path("client.pid"));
        // With no pid file, no table was started through a wrapper script, so there is nothing to
        // kill.
        if (pidFile.open(QIODevice::ReadOnly)) {
            bool converted = false;
            const int pid = QString::fromLatin1(pidFile.readAll()).trimmed().toInt(&converted);
            // The pid > 0 check matters: kill() with 0 or a negative pid would signal a whole
            // process group instead of one process.
            if (converted && pid > 0) {
                ::kill(pid, SIGKILL);
            }
        }
        // The lobby is killed and waited for, so the QProcess is not destroyed while its child
        // still runs.
        if (lobby_.state() != QProcess::NotRunning) {
            lobby_.kill();
            lobby_.waitForFinished(5000);
        }
        // The test's listener is removed last, once the child is gone.
        messages_.reset();
    }

    QString Path(const QString &name) const { return runtime_.path() + "/" + name; }

    // A stand-in for the table that writes down how it was started.
    QString WriteScript(const QString &name, const QString &body) {
        // The body gets a "#!/bin/sh" line and owner-only execute rights, so the lobby can start
        // the file directly as its client.
        QFile script(Path(name));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\n" + body).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
        return script.fileName();
    }

    void StartLobby(const QStringList &arguments) {
        // LOBBY_PATH is the path of the built tarnwick-lobby program, supplied at compile time.
        lobby_.start(LOBBY_PATH, arguments);
        ASSERT_TRUE(lobby_.waitForStarted(test::kGuardMs));
    }
    bool LobbyEnded() {
        return WaitFor([this] { return lobby_.state() == QProcess::NotRunning; });
    }

    QTemporaryDir runtime_;
    std::optional<platform::qt::LocalWindowMessages> messages_;
    QProcess lobby_;
    QString output_;
    QString errors_;
};

TEST_F(LobbyProcessTest, EndsWithAReasonWhenAnotherHallHoldsTheCaption) {
    // The test takes the "Brelholt" caption first, so the lobby it starts cannot listen and must
    // exit with a reason.
    ASSERT_TRUE(messages_->Listen("Brelholt", [](const platform::WindowMessage &) { return 0u; }));
    StartLobby({});
    ASSERT_TRUE(LobbyEnded());
    EXPECT_NE(lobby_.exitCode(), 0);
    EXPECT_TRUE(errors_.contains("already open")) << errors_.toStdString();
    EXPECT_TRUE(errors_.contains("Brelholt")) << errors_.toStdString();
}

TEST_F(LobbyProcessTest, EndsWithAReasonOnAnUnusableOption) {
    // 99999 is above 65535. The option is rejected with exit code 2 before the lobby starts
    // listening, so no "Brelholt" endpoint ever appears.
    StartLobby({"--server-port", "99999"});
    ASSERT_TRUE(LobbyEnded());
    EXPECT_EQ(lobby_.exitCode(), 2);
    EXPECT_TRUE(errors_.contains("--server-port")) << errors_.toStdString();
    EXPECT_FALSE(messages_->Exists("Brelholt"));
}

TEST_F(LobbyProcessTest, SeatsAtStartUpOnceItListens) {
    // Written under another name and moved, so that the test never reads half a file.
    const QString script = WriteScript(
        "table.sh",
        "out=\"$(dirname \"$0\")/table\"\n"
        "{\n"
        "  if [ -S \"$XDG_RUNTIME_DIR/window-messages/Brelholt\" ]; then echo listening;"
        " else echo silent; fi\n"
        "  echo \"$#\"\n"
        "  printf '%s\\n' \"$1\"\n"
        "} > \"$out.tmp\" && mv \"$out.tmp\" \"$out.args\"\n");
    StartLobby({"--seat", "--client", script, "--server-port", "40001", "--login-id", "u7", "--key",
                "k7", "--location", QString::fromUtf8("二号 桌")});

    QFile arguments(Path("table.args"));
    // The .args file appears only through mv, so once it exists its contents are complete.
    ASSERT_TRUE(WaitFor([&] { return arguments.exists(); })) << errors_.toStdString();
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(arguments.readAll()).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "listening");  // the table gives up at once without a hall
    // An argument count of one proves the whole line, space in the location included, reached the
    // table as a single argument.
    EXPECT_EQ(lines[1], "1");
    EXPECT_EQ(lines[2], QString::fromUtf8("u7$k7$127.0.0.1$40001$二号 桌$0$127.0.0.1$1080$$$"));
    // Seating does not end the hall.
    EXPECT_EQ(lobby_.state(), QProcess::Running);
}

TEST_F(LobbyProcessTest, DoesNotSeatAtStartUpWithADollarInAField) {
    const QString script = WriteScript("table.sh", "touch \"$(dirname \"$0\")/table.ran\"\n");
    StartLobby({"--seat", "--client", script, "--location", "a$b"});
    ASSERT_TRUE(WaitFor([&] { return errors_.contains("not seated"); })) << errors_.toStdString();
    EXPECT_FALSE(QFile::exists(Path("table.ran")));
    EXPECT_EQ(lobby_.state(), QProcess::Running);  // the fields can be mended in the window
}

TEST_F(LobbyProcessTest, SeatsTheRealTableWhichLogsInAndReportsBack) {
    QTcpServer server;
    // Port 0 lets the system choose a free port, which is read back with serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QByteArray received;
    // Bytes from every connection go into one buffer, and its first kPacketSize bytes are read as
    // the login.
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *connection = server.nextPendingConnection();
        QObject::connect(connection, &QTcpSocket::readyRead,
                         [&received, connection] { received += connection->readAll(); });
    });
    // The wrapper records its own pid and then execs the real table, so the pid in client.pid is
    // the table's and TearDown can kill it.
    const QString wrapper =
        WriteScript("table.sh", "echo $$ > \"$(dirname \"$0\")/client.pid\"\nexec \"" TARNWICK_PATH
                                "\" \"$@\"\n");
    StartLobby({"--seat", "--client", wrapper, "--server-port",
                QString::number(server.serverPort()), "--login-id", "alice", "--key", "k1"});

    ASSERT_TRUE(WaitFor([&] {
        return received.size() >= static_cast<qsizetype>(protocol::kPacketSize);
    })) << errors_.toStdString();
    protocol::Packet packet{};
    // Exactly one packet's bytes are copied; any later bytes are left for the checks below.
    std::copy_n(received.constData(), protocol::kPacketSize,
                reinterpret_cast<char *>(packet.data()));
    const auto login = protocol::LoginRequest::Decode(packet);
    EXPECT_EQ(login.LoginId, "alice");
    EXPECT_EQ(login.LoginKey, "k1");

    // The hall lists what the table told it: restore at start-up, then
    // "waiting for the connection" and "connected".
    ASSERT_TRUE(WaitFor([&] { return output_.contains(QStringLiteral("← 771 ")); }))
        << output_.toStdString();
    // These are checked only after the 771 line has arrived. The hall marks each message it
    // received with a leading "←".
    EXPECT_TRUE(output_.contains(QStringLiteral("← 274/61728 "))) << output_.toStdString();
    EXPECT_TRUE(output_.contains(QStringLiteral("← 22 "))) << output_.toStdString();
    EXPECT_EQ(lobby_.state(), QProcess::Running);
}

// Each row uses a fresh server, a fresh pid file and cleared output within one fixture. In the
// second row the server is closed before the lobby starts, so the table's first connection fails.
TEST_F(LobbyProcessTest, AHallThatQuitsTakesItsTableWithIt) {
    struct Row {
        const char *name;
        bool serverListens;
    };
    for (const Row row :
         {Row{"seated at the table", true}, Row{"first connection failed", false}}) {
        SCOPED_TRACE(row.name);
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        // The port is read before any close, so in the second row the table is sent to a port
        // where nothing listens.
        const quint16 port = server.serverPort();
        QByteArray received;
        QObject::connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket *connection = server.nextPendingConnection();
            QObject::connect(connection, &QTcpSocket::readyRead,
                             [&received, connection] { received += connection->readAll(); });
        });
        if (!row.serverListens) {
            server.close();
        }
        // The pid file from the previous row is removed, so the read below finds this row's table.
        QFile::remove(Path("client.pid"));
        output_.clear();
        errors_.clear();
        const QString wrapper = WriteScript(
            "table.sh",
            "echo $$ > \"$(dirname \"$0\")/client.pid\"\nexec \"" TARNWICK_PATH "\" \"$@\"\n");
        StartLobby({"--seat", "--client", wrapper, "--server-port", QString::number(port)});

        // Seated: the login is on the wire. Not seated: the table said so and
        // brought the hall back.
        if (row.serverListens) {
            ASSERT_TRUE(WaitFor([&] {
                return received.size() >= static_cast<qsizetype>(protocol::kPacketSize);
            })) << errors_.toStdString();
        } else {
            // At least two of these lines are awaited, so a single earlier one in the run does not
            // end the wait.
            ASSERT_TRUE(WaitFor([&] { return output_.count(QStringLiteral("← 274/61728 ")) >= 2; }))
                << output_.toStdString() << errors_.toStdString();
        }
        QFile pidFile(Path("client.pid"));
        ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
        const qint64 client = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
        // The table must be alive before the hall is told to end, so its ending below is caused by
        // the hall's exit.
        ASSERT_TRUE(ProcessRuns(client));

        // terminate() sends SIGTERM, which lets the lobby run its shutdown and exit normally; that
        // is checked next.
        lobby_.terminate();
        ASSERT_TRUE(LobbyEnded());
        // This collects output still unread when the process ended.
        output_ += QString::fromUtf8(lobby_.readAllStandardOutput());
        EXPECT_EQ(lobby_.exitStatus(), QProcess::NormalExit);
        // On the way out the hall posts to its table, and the post appears in its list.
        EXPECT_TRUE(output_.contains(QStringLiteral("→ qorvu 1024 "))) << output_.toStdString();
        // This longer wait lets the table leave its seat before it ends.
        EXPECT_TRUE(WaitFor([&] { return !ProcessRuns(client); }, 15000));
        if (row.serverListens) {
            // The table left its seat before it ended: the leave Packet followed the login.
            ASSERT_GE(received.size(), 2 * static_cast<qsizetype>(protocol::kPacketSize));
            // Offset 3 in the second packet must hold 16, the value the table sends when leaving
            // its seat after the login.
            EXPECT_EQ(received[static_cast<qsizetype>(protocol::kPacketSize) + 3], 16);
        }
    }
}

}  // namespace
}  // namespace tw::lobby
