// The real tarnwick executable under the offscreen platform, started the way
// the game hall starts it, against a game hall listening for window messages
// and a game server on loopback.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

#include "net/protocol/seat_messages.h"
#include "net/protocol/session_messages.h"
#include "platform/qt/local_window_messages.h"
#include "qt_test_support.h"

namespace {

using tw::protocol::kPacketSize;
using tw::protocol::Packet;

// Generous: the sanitizer build starts programs slowly.
constexpr std::chrono::milliseconds kProgramGuard{30000};

// Runs the event loop through tw::testing::RunUntil until done holds or the guard runs out. Every
// wait in this file defaults to the 30 s program guard, so a client that hangs fails the test
// instead of stalling it.
bool WaitFor(const std::function<bool()> &done, std::chrono::milliseconds guard = kProgramGuard) {
    return tw::testing::RunUntil(done, guard);
}

// A game server that records every whole Packet a client sends.
class Server {
public:
    // Listens on loopback port 0, so the system picks a free port and Port() reads it back. Each
    // new connection replaces the current one and clears the partial buffer. packets and
    // connections keep growing across connections, so a reconnect shows as connections above 1.
    Server() {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
            ++connections;
            buffer_.clear();
            connection_ = listener_.nextPendingConnection();
            QObject::connect(connection_, &QTcpSocket::readyRead, [this] {
                // TCP hands over bytes in arbitrary chunks, so reads pile up in buffer_ and only
                // whole kPacketSize blocks are cut off its front. If one read brings one and a
                // half packets, one is recorded and the half waits for the next read to complete
                // it.
                buffer_ += connection_->readAll();
                while (buffer_.size() >= static_cast<qsizetype>(kPacketSize)) {
                    Packet packet{};
                    std::copy_n(buffer_.constData(), kPacketSize,
                                reinterpret_cast<char *>(packet.data()));
                    buffer_.remove(0, kPacketSize);
                    packets.push_back(packet);
                }
            });
        });
    }
    quint16 Port() const { return listener_.serverPort(); }
    // Writes one whole packet to the latest connection and flushes it at once. Call it only after
    // a client has connected, since connection_ starts as null.
    void Send(const Packet &packet) {
        connection_->write(reinterpret_cast<const char *>(packet.data()), kPacketSize);
        connection_->flush();
    }
    // Hangs up on the client.
    void Drop() { connection_->disconnectFromHost(); }
    // Counts recorded packets whose byte 3 equals msgType. The tests read byte 3 as the type of
    // what the client sent.
    int CountOf(std::uint8_t msgType) const {
        return static_cast<int>(std::count_if(packets.begin(), packets.end(),
                                              [&](const Packet &p) { return p[3] == msgType; }));
    }

    std::vector<Packet> packets;
    int connections = 0;

private:
    QTcpServer listener_;
    QTcpSocket *connection_ = nullptr;
    QByteArray buffer_;
};

// A SOCKS5 proxy with user name and password authentication that relays one
// client to the address it asks for.
class Socks5Proxy {
public:
    // Accepts a client on a free loopback port, and each readyRead from it drives OnClientData.
    Socks5Proxy(QByteArray user, QByteArray password)
        : user_(std::move(user)), password_(std::move(password)) {
        listener_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&listener_, &QTcpServer::newConnection, [this] {
            client_ = listener_.nextPendingConnection();
            QObject::connect(client_, &QTcpSocket::readyRead, [this] { OnClientData(); });
        });
    }
    quint16 Port() const { return listener_.serverPort(); }

    bool authenticated = false;
    bool relaying = false;

private:
    // Feeds a state machine on step_: 0 greeting, 1 credentials, 2 connect request, 3 waiting for
    // the upstream. Each step consumes only its own bytes from pending_ and falls through to the
    // next in the same call, so messages arriving together in one chunk are still handled. A step
    // short of bytes returns and waits for more.
    void OnClientData() {
        pending_ += client_->readAll();
        if (relaying) {
            upstream_.write(pending_);
            pending_.clear();
            return;
        }
        // The greeting must be exactly these four bytes, or an EXPECT fails. The two-byte reply
        // picks the user name and password method, so the client must send credentials next.
        if (step_ == 0 && pending_.size() >= 4) {
            EXPECT_EQ(pending_.left(4), QByteArray("\x05\x02\x00\x02", 4));
            pending_.remove(0, 4);
            client_->write(QByteArray("\x05\x02", 2));
            step_ = 1;
        }
        if (step_ == 1 && pending_.size() >= 2) {
            // Credentials are length-prefixed: byte 1 holds the user length, the user follows,
            // then one password-length byte and the password. With "tableuser" (9) and "s3cret"
            // (6), the password length sits at index 11 and the whole message is 3 + 9 + 6 = 18
            // bytes.
            const int userLength = static_cast<unsigned char>(pending_[1]);
            if (pending_.size() < 2 + userLength + 1) {
                return;
            }
            const int passwordLength = static_cast<unsigned char>(pending_[2 + userLength]);
            if (pending_.size() < 3 + userLength + passwordLength) {
                return;
            }
            authenticated = pending_.mid(2, userLength) == user_ &&
                            pending_.mid(3 + userLength, passwordLength) == password_;
            pending_.remove(0, 3 + userLength + passwordLength);
            // The handshake goes on whether or not the credentials matched, so the test checks
            // authenticated itself.
            client_->write(QByteArray(authenticated ? "\x01\x00" : "\x01\x01", 2));
            step_ = 2;
        }
        // The connect request is read as 10 bytes: the IPv4 target in bytes 4 to 7, and the port
        // in bytes 8 and 9, high byte first. For example, bytes 0x1F and 0x90 give 31 * 256 + 144
        // = 8080.
        if (step_ == 2 && pending_.size() >= 10) {
            const auto byte = [this](int i) { return static_cast<unsigned char>(pending_[i]); };
            const QHostAddress target(
                QString("%1.%2.%3.%4").arg(byte(4)).arg(byte(5)).arg(byte(6)).arg(byte(7)));
            const quint16 port = static_cast<quint16>(byte(8) * 256 + byte(9));
            pending_.remove(0, 10);
            step_ = 3;
            // Anything the client sends before the upstream connects stays in pending_. It is
            // forwarded only after the success reply, so nothing is lost or sent ahead of that
            // reply.
            QObject::connect(&upstream_, &QTcpSocket::connected, [this] {
                relaying = true;
                // The reply, then whatever the client sent meanwhile.
                client_->write(QByteArray("\x05\x00\x00\x01\x7f\x00\x00\x01\x00\x00", 10));
                upstream_.write(pending_);
                pending_.clear();
            });
            QObject::connect(&upstream_, &QTcpSocket::readyRead,
                             [this] { client_->write(upstream_.readAll()); });
            upstream_.connectToHost(target, port);
        }
    }

    QByteArray user_;
    QByteArray password_;
    QTcpServer listener_;
    QTcpSocket *client_ = nullptr;
    QTcpSocket upstream_;
    QByteArray pending_;
    int step_ = 0;
};

// Each test gets a fresh temporary folder for XDG_RUNTIME_DIR and XDG_STATE_HOME, which the client
// inherits, so window messages and client state stay inside the test. windows_ is optional so
// TearDown can destroy the listener after the client is gone.
class ClientProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(runtime_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
        qputenv("XDG_STATE_HOME", (runtime_.path() + "/state").toUtf8());
        windows_.emplace();
    }
    // A client still running is killed before the listener goes, so it cannot outlive the test.
    void TearDown() override {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
        windows_.reset();
    }

    // Listens as "Brelholt", records every message and answers 0. A test must call this before
    // StartClient for the client to find a hall; WithoutAGameHallItEndsAtOnce deliberately skips
    // it.
    void StartLobby() {
        ASSERT_TRUE(windows_->Listen("Brelholt", [this](const tw::platform::WindowMessage &m) {
            received_.push_back(m);
            return 0u;
        }));
    }
    // Starts the client with this process's environment, including the folders set in SetUp, on
    // the offscreen platform so no display is needed.
    void StartClient(const QStringList &arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.start(TARNWICK_PATH, arguments);
        ASSERT_TRUE(process_.waitForStarted(static_cast<int>(kProgramGuard.count())));
    }
    bool Ended() {
        return WaitFor([this] { return process_.state() == QProcess::NotRunning; });
    }

    // Drops the system commands and keeps the other message numbers in the order they arrived. The
    // sequence checks therefore ignore restores and minimises mixed in between.
    std::vector<std::uint32_t> Posted() const {
        std::vector<std::uint32_t> numbers;
        for (const auto &message : received_) {
            if (message.Number != tw::platform::kSysCommand) {
                numbers.push_back(message.Number);
            }
        }
        return numbers;
    }

    QTemporaryDir runtime_;
    std::optional<tw::platform::qt::LocalWindowMessages> windows_;
    std::vector<tw::platform::WindowMessage> received_;
    QProcess process_;
};

TEST_F(ClientProcessTest, LogsInAndKeepsTheConnectionAlive) {
    StartLobby();
    Server server;
    StartClient({QString("user1$key1$127.0.0.1$%1$大厅一号桌$0$$0$$$").arg(server.Port())});

    // The first whole packet must carry type 18 and decode to the command-line login and key.
    ASSERT_TRUE(WaitFor([&] { return !server.packets.empty(); }));
    const Packet &login = server.packets.front();
    EXPECT_EQ(login[3], 18);
    const auto request = tw::protocol::LoginRequest::Decode(login);
    EXPECT_EQ(request.LoginId, "user1");
    EXPECT_EQ(request.LoginKey, "key1");
    ASSERT_TRUE(WaitFor([&] { return Posted().size() >= 2; }));
    // Before any login result, exactly these two numbers have been posted.
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{22, 771}));
    // The table restored the game hall at start-up.
    ASSERT_FALSE(received_.empty());
    EXPECT_EQ(received_.front().Number, tw::platform::kSysCommand);
    EXPECT_EQ(received_.front().WParam, tw::platform::kCommandRestore);

    tw::protocol::LoginResult accepted;
    accepted.Result = 1;
    accepted.TurnTime = 20;
    server.Send(accepted.Encode());
    // Accepting the login adds exactly one more post.
    ASSERT_TRUE(WaitFor([&] { return Posted().size() == 3; }));
    EXPECT_EQ(Posted().back(), 771u);

    // A keep-alive every five seconds.
    ASSERT_TRUE(WaitFor([&] { return server.CountOf(tw::protocol::kKeepAlive) == 2; }));
    EXPECT_EQ(server.packets.back()[3], tw::protocol::kKeepAlive);

    // The game hall asks the table to leave: the leave Packet, then 1024.
    windows_->Post("qorvu", {771, 0, 0});
    // The leave ends with 1024 posted to the hall and a single leave packet sent, yet the client
    // keeps running.
    ASSERT_TRUE(WaitFor([&] { return Posted().back() == 1024u; }));
    EXPECT_EQ(server.CountOf(tw::protocol::kReadyOrLeave), 1);
    EXPECT_EQ(process_.state(), QProcess::Running);  // waits for the game hall
}

TEST_F(ClientProcessTest, LogsInThroughASocks5Proxy) {
    StartLobby();
    Server server;
    Socks5Proxy proxy("tableuser", "s3cret");
    // The '$'-separated fields left empty in the other tests here carry 5, the proxy's address and
    // port, and its user name and password.
    StartClient({QString("user1$key1$127.0.0.1$%1$Room$5$127.0.0.1$%2$tableuser$s3cret$")
                     .arg(server.Port())
                     .arg(proxy.Port())});
    ASSERT_TRUE(WaitFor([&] { return !server.packets.empty(); }));
    // A login reaching the server at all shows the relay worked; authenticated shows the
    // credentials matched.
    EXPECT_TRUE(proxy.authenticated);
    EXPECT_EQ(server.packets.front()[3], 18);
    EXPECT_EQ(tw::protocol::LoginRequest::Decode(server.packets.front()).LoginId, "user1");
    ASSERT_TRUE(WaitFor([&] { return !Posted().empty(); }));
    EXPECT_EQ(Posted(), (std::vector<std::uint32_t>{771}));

    tw::protocol::LoginResult accepted;
    accepted.Result = 1;
    server.Send(accepted.Encode());
    ASSERT_TRUE(WaitFor([&] { return Posted().size() == 2; }));
}

TEST_F(ClientProcessTest, SeatsFillAndALossBetweenGamesReturnsToTheLobby) {
    StartLobby();
    Server server;
    StartClient({QString("user1$key1$127.0.0.1$%1$Room$0$$0$$$").arg(server.Port())});
    ASSERT_TRUE(WaitFor([&] { return !server.packets.empty(); }));
    tw::protocol::LoginResult accepted;
    accepted.Result = 1;
    server.Send(accepted.Encode());
    const tw::platform::GbkCodec serverGbk;
    // Seats arrive with masks 2, 4 and 1, the client's own seat 2 first. The third fills the
    // table.
    for (auto [mask, id] : {std::pair{2, "user1"}, std::pair{4, "right"}, std::pair{1, "left"}}) {
        tw::protocol::SeatTaken seat;
        seat.OwnSeatMask = 2;
        seat.SeatMask = static_cast<std::uint8_t>(mask);
        seat.LoginId = id;
        seat.Profile.Nickname = std::string("玩家") + id;
        seat.Profile.AvatarCode = "w2";
        seat.Profile.Gold = 30000;
        server.Send(seat.Encode(serverGbk));
    }
    // The third player fills the table: the table is maximised over the
    // minimised game hall.
    const auto commands = [this](std::uint32_t command) {
        // Counts system commands with the given WParam, so each wait can ask for an exact number.
        return std::count_if(received_.begin(), received_.end(), [command](const auto &m) {
            return m.Number == tw::platform::kSysCommand && m.WParam == command;
        });
    };
    ASSERT_TRUE(WaitFor([&] { return commands(tw::platform::kCommandMinimise) == 1; }));

    // Hangs up after the table filled. A second restore shows the client handed the hall back.
    server.Drop();
    ASSERT_TRUE(WaitFor([&] { return commands(tw::platform::kCommandRestore) == 2; }));
    // Away from the table and not in a game: the status query says so, and
    // no reconnect try has reached the server by the time it answers.
    windows_->Post("qorvu", {1125, 0, 0});
    // The status answer arrives while connections is still 1, so no reconnect has reached the
    // server.
    ASSERT_TRUE(WaitFor([&] { return Posted().back() == 1024u; }));
    EXPECT_EQ(server.connections, 1);
    EXPECT_EQ(process_.state(), QProcess::Running);
}

TEST_F(ClientProcessTest, IsSeatedAndDealtAtTheTableServerWithTwoBots) {
    QProcess server;
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(TABLE_SERVER_PATH,
                 {"--port", "0", "--seed", "7", "--bot-fill", "100", "--database", ":memory:"});
    ASSERT_TRUE(server.waitForStarted(static_cast<int>(kProgramGuard.count())));
    QByteArray log;
    int port = 0;
    // Stderr is accumulated because the listening line may arrive split across reads. port stays 0
    // until the regex matches.
    ASSERT_TRUE(WaitFor([&] {
        log += server.readAllStandardError();
        const QRegularExpressionMatch match =
            QRegularExpression("listening on 127\\.0\\.0\\.1:(\\d+)").match(QString::fromUtf8(log));
        port = match.hasMatch() ? match.captured(1).toInt() : 0;
        return port != 0;
    }));

    StartLobby();
    StartClient({QString("player1$$127.0.0.1$%1$Room$0$$0$$$").arg(port)});
    // Logged in: 22, 771, then 771 again; the bots fill the table, which is
    // maximised over the minimised game hall.
    ASSERT_TRUE(WaitFor([&] { return Posted().size() >= 3; }));
    // The third post is the one that follows the server's own login answer.
    EXPECT_EQ(Posted()[2], 771u);
    ASSERT_TRUE(WaitFor([&] {
        return std::any_of(received_.begin(), received_.end(), [](const auto &m) {
            return m.Number == tw::platform::kSysCommand &&
                   m.WParam == tw::platform::kCommandMinimise;
        });
    }));
    // The first game is dealt: the table tells the game hall.
    ASSERT_TRUE(WaitFor([&] {
        const auto posted = Posted();
        return std::find(posted.begin(), posted.end(), 1127u) != posted.end();
    }));
    // The server process is local to the test, so it is killed here rather than in TearDown.
    server.kill();
    server.waitForFinished(static_cast<int>(kProgramGuard.count()));
}

// With no arguments, the client prints its warning and exits on its own.
TEST_F(ClientProcessTest, WithoutACommandLineItWarnsAndEnds) {
    StartLobby();
    StartClient({});
    ASSERT_TRUE(Ended());
    const QString errors = QString::fromUtf8(process_.readAllStandardError());
    EXPECT_TRUE(errors.contains("警告: 本游戏需从游戏大厅中启动！")) << errors.toStdString();
}

// With no hall listening, the client exits without contacting anything, so received_ stays empty.
TEST_F(ClientProcessTest, WithoutAGameHallItEndsAtOnce) {
    StartClient({"user1$key1$127.0.0.1$1$Room$0$$0$$$"});
    ASSERT_TRUE(Ended());
    EXPECT_TRUE(received_.empty());
}

// A second client started while the first runs must exit with its message, leaving the first
// running.
TEST_F(ClientProcessTest, ASecondInstanceIsRefused) {
    StartLobby();
    Server server;
    StartClient({QString("user1$key1$127.0.0.1$%1$Room$0$$0$$$").arg(server.Port())});
    ASSERT_TRUE(WaitFor([&] { return !server.packets.empty(); }));

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(environment);
    second.start(TARNWICK_PATH, {"user2$key2$127.0.0.1$1$Room$0$$0$$$"});
    ASSERT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    const QString errors = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(errors.contains("Tarnwick已经运行！")) << errors.toStdString();
    EXPECT_EQ(process_.state(), QProcess::Running);
}

}  // namespace
