/*
 * Plays one simulated person over a TCP connection to the table server. The connected handler
 * sends the login with no session tag. Arriving bytes are cut into fixed-size packets, and Handle
 * passes each one to the LoadPlayer. Handle keeps the login's session tag and checks each event
 * against the client's own book of games and gold, reporting any mismatch to the Run. An answer
 * goes out after a pause from the Run, and only on the connection it was made for: Connect and
 * Forget bump generation_, so answers queued before either call are dropped.
 */
#include "load_client.h"

#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "load_run.h"

namespace tw::loadgen {

namespace {

namespace proto = tw::protocol;

// A new account's purse, and the floor under which a login tops it up again.
constexpr std::int64_t kStartingGold = 50000;
// Handle accepts a reseat at exactly kStartingGold as a top-up only when the book had fallen below
// this floor; any other mismatch is a fault.
constexpr std::int64_t kMinimumGold = 100;

}  // namespace

// The player's choices draw on seed itself and the client's pauses on a value derived from it, so
// the two streams differ while both follow the run's seed.
Client::Client(Run &run, int index, std::uint32_t seed)
    : Player(seed, run.Gbk()), run_(run), random_(seed ^ 0x9E3779B9u) {
    char name[16];
    // The Run passes a one-based index, so index 1 gives "load0001" and index 42 gives "load0042".
    std::snprintf(name, sizeof name, "load%04d", index);
    Id = name;
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        proto::LoginRequest login;
        login.LoginId = Id;
        login.LoginKey = run_.Settings().Secret.toStdString();
        // The login goes straight to the socket with no session tag, as the client sends it.
        const proto::Packet packet = login.Encode();
        socket_.write(reinterpret_cast<const char *>(packet.data()),
                      static_cast<qint64>(packet.size()));
        run_.CountSent();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { OnDisconnected(); });
    // Only a failure before the connection is up counts here, and not while the Run holds the
    // server down during a kill, restart or end.
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_.state() != QAbstractSocket::ConnectedState && !run_.ServerDown()) {
            run_.Fault(Id + ": cannot connect: " + socket_.errorString().toStdString());
        }
    });
}

// Called again after each loss. Clearing buffer_ and tag_ keeps half a packet or an old session
// tag from leaking into the new connection, and abort drops the old socket before dialing.
void Client::Connect(quint16 port) {
    ++generation_;
    buffer_.clear();
    tag_ = {};
    socket_.abort();
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
}

// Clears only the game state. StartGold, ExpectedGold and Sheets survive, so after the reconnect
// the next seat message is checked against the same book.
void Client::Forget() {
    ++generation_;
    InGame = false;
    Seated = false;
    redealNext_ = false;
    Player.LeaveTable();
    socket_.abort();
}

void Client::OnReadyRead() {
    buffer_ += socket_.readAll();
    // TCP keeps no message boundaries: bytes wait until a whole packet is there.
    while (buffer_.size() >= static_cast<qsizetype>(proto::kPacketSize)) {
        proto::Packet packet{};
        std::copy_n(buffer_.constData(), proto::kPacketSize,
                    reinterpret_cast<char *>(packet.data()));
        buffer_.remove(0, static_cast<qsizetype>(proto::kPacketSize));
        run_.CountReceived();
        Handle(packet);
    }
}

void Client::OnDisconnected() {
    // A close while the Run knows the server is down is expected. Otherwise it is a fault, and
    // ClientLost forgets the game and reconnects after a second.
    if (run_.ServerDown()) {
        return;
    }
    run_.Fault(Id + ": the server closed the connection");
    run_.ClientLost(*this);
}

void Client::Send(proto::Packet packet) {
    // The tag comes from the last login result; before any login result it is the empty tag that
    // Connect set.
    proto::WriteSessionTag(packet, tag_);
    socket_.write(reinterpret_cast<const char *>(packet.data()),
                  static_cast<qint64>(packet.size()));
    run_.CountSent();
}

void Client::Handle(const proto::Packet &packet) {
    const int type = packet[proto::kMsgTypeAt];
    // The login result belongs to the connection, not to the player. A refused login is reported,
    // but its tag is still kept.
    if (type == proto::kLogin) {
        const proto::LoginResult result = proto::LoginResult::Decode(packet);
        if (result.Result != proto::LoginResult::kAccepted) {
            run_.Fault(Id + ": login refused with result " + std::to_string(result.Result));
        }
        tag_ = proto::ReadSessionTag(packet);
        return;
    }
    tw::loadgen::Reaction reaction;
    try {
        reaction = Player.Receive(packet);
    } catch (const proto::MalformedPacket &error) {
        run_.Fault(Id + ": malformed MsgType " + std::to_string(type) + ": " + error.what());
        return;
    }
    switch (reaction.What) {
        case Event::Seated: {
            const auto gold = static_cast<std::int64_t>(Player.OwnGold());
            // The first seat of the run opens the book. A later first seat, after a reconnect,
            // must show the gold the sheets sum to. For example, a book at 40 reseated with 50000
            // is a top-up of 49960; any other difference is a fault. Seat messages while already
            // Seated skip the check.
            if (!Seated && StartGold < 0) {
                StartGold = gold;
                ExpectedGold = gold;
            } else if (!Seated && gold != ExpectedGold) {
                if (ExpectedGold < kMinimumGold && gold == kStartingGold) {
                    run_.Topped(gold - ExpectedGold);
                    ExpectedGold = gold;
                } else {
                    run_.Fault(Id + ": seated again with gold " + std::to_string(gold) +
                               " where its sheets say " + std::to_string(ExpectedGold));
                }
            }
            Seated = true;
            break;
        }
        case Event::Dealt:
            // A deal during an open game is a fault unless a Redeal just came. Only the seat with
            // mask 1 reports table events, so each table is counted once.
            if (InGame && !redealNext_) {
                run_.Fault(Id + ": a new deal before the sheet of game " +
                           std::to_string(Player.LastSheet().GameNumber));
            }
            if (!InGame && Player.OwnSeatMask() == 1) {
                run_.TableGameStarted();
            }
            InGame = true;
            redealNext_ = false;
            break;
        case Event::Redeal:
            redealNext_ = true;
            if (Player.OwnSeatMask() == 1) {
                run_.TableRedealt();
            }
            break;
        case Event::Sheet:
            if (!InGame) {
                run_.Fault(Id + ": a sheet without a game");
            }
            InGame = false;
            ++Sheets;
            // For example, a book at 50000 and a final of -300 leave 49700.
            ExpectedGold += Player.LastSheet().OwnFinal;
            if (Player.OwnSeatMask() == 1) {
                run_.TableSheet(Player.LastSheet());
            }
            // Returning skips the queued "ready" answer, so this seat never starts another game.
            if (run_.Draining()) {
                return;  // no new game once the time is up
            }
            break;
        case Event::Removed:
            run_.Fault(Id + ": removed from the table");
            break;
        case Event::None:
            break;
    }
    if (reaction.Answer) {
        // If Connect or Forget runs before the timer fires, the captured generation no longer
        // matches and the answer is dropped.
        const std::uint32_t generation = generation_;
        const proto::Packet answer = *reaction.Answer;
        QTimer::singleShot(run_.ThinkMs(random_), this, [this, generation, answer] {
            if (generation == generation_ && socket_.state() == QAbstractSocket::ConnectedState) {
                Send(answer);
            }
        });
    }
}

}  // namespace tw::loadgen
