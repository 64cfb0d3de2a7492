// QtSocket against a QTcpServer on 127.0.0.1: connecting, bytes both ways,
// the peer closing, our own close, and failed connects.
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <vector>

#include "platform/qt/qt_socket.h"
#include "qt_test_support.h"

namespace tw::platform::qt {
namespace {

using tw::testing::RunUntil;
using Bytes = std::vector<std::uint8_t>;

// Size of each whole packet either way; the split write below sends 100 bytes, then the remaining
// 172.
constexpr std::size_t kPacketSize = 272;

// Values stay within 0..250; for example, seed 1 gives 1, 8, 15, and so on. Packets with different
// seeds differ, and bytes out of order fail the comparison.
Bytes Pattern(std::size_t size, int seed) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(seed)) % 251);
    }
    return bytes;
}

// Listens on a loopback port and routes every socket event to a counter, so each test can check
// how many of each event arrived and whether any came from inside a call.
class QtSocketTest : public ::testing::Test {
protected:
    QtSocketTest() {
        // Port 0 lets the system choose a free port, which is read back with serverPort().
        EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        socket.SetEvents({
            .Connected = [this] { Record(connects); },
            .DataArrival =
                [this](std::span<const std::uint8_t> bytes) {
                    // Bytes collect across arrivals, so a packet split over several chunks
                    // compares whole.
                    Record(chunks);
                    received.insert(received.end(), bytes.begin(), bytes.end());
                },
            .Closed = [this] { Record(closes); },
            .Error =
                [this](SocketError error) {
                    Record(failures);
                    errors.push_back(error);
                },
        });
    }

    // The logic is not re-entrant: no event may arrive from inside one of its calls.
    void Record(int &counter) {
        ++counter;
        // insideCall is true only while Logic runs, so an event counted here was delivered from
        // within the socket call rather than later from the event loop.
        if (insideCall) {
            ++reentrantEvents;
        }
    }
    template <typename Call>
    void Logic(Call call) {
        insideCall = true;
        call();
        insideCall = false;
    }

    QTcpSocket *AcceptPeer() {
        // Waits for both the pending connection and the client's Connected event, so the socket's
        // state is Connected once this returns.
        EXPECT_TRUE(RunUntil([&] { return server.hasPendingConnections() && connects > 0; }));
        QTcpSocket *peer = server.nextPendingConnection();
        EXPECT_NE(peer, nullptr);
        return peer;
    }

    Bytes ReadPeer(QTcpSocket *peer, std::size_t size) {
        Bytes bytes;
        // Polls whatever has arrived until size bytes are in; on timeout it returns the shorter
        // buffer, which then fails the comparison.
        RunUntil([&] {
            QByteArray data = peer->readAll();
            bytes.insert(bytes.end(), data.begin(), data.end());
            return bytes.size() >= size;
        });
        return bytes;
    }

    QTcpServer server;
    QtSocket socket;
    bool insideCall = false;
    int reentrantEvents = 0;
    int connects = 0;
    int chunks = 0;
    int closes = 0;
    int failures = 0;
    std::vector<SocketError> errors;
    Bytes received;
};

TEST_F(QtSocketTest, ExchangesPacketsBothWaysUntilThePeerCloses) {
    Logic([&] { socket.Connect("127.0.0.1", server.serverPort()); });
    // Connect returns before the connection completes; Connected comes later from the event loop.
    EXPECT_EQ(socket.State(), SocketState::Connecting);
    QTcpSocket *peer = AcceptPeer();
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(socket.State(), SocketState::Connected);

    Bytes login = Pattern(kPacketSize, 1);
    Logic([&] { socket.Send(login); });
    EXPECT_EQ(ReadPeer(peer, kPacketSize), login);

    // One packet in two writes: the client sees the bytes in order, in chunks.
    Bytes answer = Pattern(kPacketSize, 2);
    peer->write(reinterpret_cast<const char *>(answer.data()), 100);
    peer->flush();
    ASSERT_TRUE(RunUntil([&] { return received.size() >= 100; }));
    peer->write(reinterpret_cast<const char *>(answer.data() + 100), kPacketSize - 100);
    peer->flush();
    ASSERT_TRUE(RunUntil([&] { return received.size() >= kPacketSize; }));
    EXPECT_EQ(received, answer);
    // At least two chunks, since the second part is written only after the first has arrived.
    EXPECT_GE(chunks, 2);

    peer->disconnectFromHost();
    ASSERT_TRUE(RunUntil([&] { return closes == 1; }));
    // The peer closing raises Closed but leaves the state at Closing until our own Close().
    EXPECT_EQ(socket.State(), SocketState::Closing);
    Logic([&] { socket.Close(); });
    EXPECT_EQ(socket.State(), SocketState::Closed);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(reentrantEvents, 0);
}

TEST_F(QtSocketTest, CloseFlushesWhatWasSentAndReportsNothingMore) {
    Logic([&] { socket.Connect("127.0.0.1", server.serverPort()); });
    QTcpSocket *peer = AcceptPeer();
    ASSERT_NE(peer, nullptr);

    // The leave packet goes out right before Close().
    Bytes leave = Pattern(kPacketSize, 3);
    // Send and Close in one call: Close must still deliver the queued bytes before disconnecting.
    Logic([&] {
        socket.Send(leave);
        socket.Close();
    });
    EXPECT_EQ(socket.State(), SocketState::Closed);
    Logic([&] { socket.Send(Pattern(10, 4)); });  // ignored once closed

    bool peerGone = false;
    QObject::connect(peer, &QTcpSocket::disconnected, [&] { peerGone = true; });
    EXPECT_EQ(ReadPeer(peer, kPacketSize), leave);
    ASSERT_TRUE(RunUntil([&] { return peerGone; }));
    // Nothing beyond the leave packet arrives, so the Send after Close sent nothing.
    EXPECT_EQ(peer->readAll().size(), 0);
    EXPECT_EQ(closes, 0) << "our own Close() is not the peer closing";
    EXPECT_EQ(failures, 0);

    // The same object connects again; nothing of the old connection leaks in.
    Logic([&] { socket.Connect("127.0.0.1", server.serverPort()); });
    QTcpSocket *second = AcceptPeer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(socket.State(), SocketState::Connected);
    EXPECT_EQ(reentrantEvents, 0);
}

TEST_F(QtSocketTest, FailedConnectsReportTheirCause) {
    struct Row {
        const char *name;
        std::string host;
        bool freePort;
        SocketError expected;
    };
    // A port that was just free: nobody listens there, so the connect is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    std::uint16_t freePort = probe.serverPort();
    probe.close();
    const std::vector<Row> rows = {
        {"nobody listens", "127.0.0.1", true, SocketError::Refused},
        {"the name does not exist", "no-such-host.invalid", false, SocketError::HostNotFound},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Reset per row so each row's failure is counted alone.
        failures = 0;
        errors.clear();
        // The reserved .invalid name never resolves, so its port does not matter.
        Logic([&] { socket.Connect(row.host, row.freePort ? freePort : std::uint16_t{1}); });
        ASSERT_TRUE(RunUntil([&] { return failures > 0; }));
        EXPECT_EQ(errors, std::vector<SocketError>{row.expected});
        // A failed connect leaves the state Closed, ready for the next row.
        EXPECT_EQ(socket.State(), SocketState::Closed);
    }
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(reentrantEvents, 0);
}

}  // namespace
}  // namespace tw::platform::qt
