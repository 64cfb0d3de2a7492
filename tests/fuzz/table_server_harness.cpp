// The table-server harness.
#include "table_server_harness.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTcpSocket>
#include <QTimerEvent>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <variant>

#include "client_harness.h"
#include "net/protocol/packet.h"
#include "sqlite_account_store.h"
#include "table_server.h"

namespace tw::fuzz {
namespace {

// Qt's timers on a virtual clock: time moves only in Advance(), which fires
// due timers in deadline order (ties in the order they were started) and
// hands out posted events and deferred deletes in between.
class VirtualTimeDispatcher final : public QAbstractEventDispatcher {
public:
    bool processEvents(QEventLoop::ProcessEventsFlags) override { return HandlePosted(); }
    void registerSocketNotifier(QSocketNotifier *) override {}
    void unregisterSocketNotifier(QSocketNotifier *) override {}
    void registerTimer(int id, qint64 interval, Qt::TimerType type, QObject *object) override {
        timers_[id] = {interval, type, object, now_ + interval, ++started_};
    }
    bool unregisterTimer(int id) override { return timers_.erase(id) > 0; }
    bool unregisterTimers(QObject *object) override {
        return std::erase_if(timers_, [object](const auto &entry) {
                   return entry.second.Object == object;
               }) > 0;
    }
    QList<TimerInfo> registeredTimers(QObject *object) const override {
        QList<TimerInfo> found;
        for (const auto &[id, timer] : timers_) {
            if (timer.Object == object) {
                found.push_back({id, static_cast<int>(timer.Interval), timer.Type});
            }
        }
        return found;
    }
    int remainingTime(int id) override {
        const auto found = timers_.find(id);
        return found == timers_.end() ? -1 : static_cast<int>(found->second.Due - now_);
    }
    void wakeUp() override {}
    void interrupt() override {}

    void Advance(std::chrono::milliseconds span) {
        const qint64 end = now_ + span.count();
        for (;;) {
            HandlePosted();
            auto next = timers_.end();
            for (auto it = timers_.begin(); it != timers_.end(); ++it) {
                if (it->second.Due <= end &&
                    (next == timers_.end() || it->second.Due < next->second.Due ||
                     (it->second.Due == next->second.Due &&
                      it->second.Started < next->second.Started))) {
                    next = it;
                }
            }
            if (next == timers_.end()) {
                break;
            }
            now_ = std::max(now_, next->second.Due);
            // Re-armed before it fires, so that the handler may stop it.
            next->second.Due = now_ + std::max<qint64>(next->second.Interval, 1);
            QTimerEvent event(next->first);
            QCoreApplication::sendEvent(next->second.Object, &event);
        }
        now_ = end;
        HandlePosted();
    }

private:
    struct Timer {
        qint64 Interval = 0;
        Qt::TimerType Type = Qt::CoarseTimer;
        QObject *Object = nullptr;
        qint64 Due = 0;
        std::uint64_t Started = 0;
    };

    static bool HandlePosted() {
        QCoreApplication::sendPostedEvents();
        // Outside any event loop deferred deletes are only handed out on request.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return false;
    }

    std::map<int, Timer> timers_;
    qint64 now_ = 0;
    std::uint64_t started_ = 0;
};

// A connected client socket whose peer is the harness.
class MemorySocket final : public QTcpSocket {
public:
    explicit MemorySocket(QObject *parent) : QTcpSocket(parent) {
        setSocketState(ConnectedState);
        setOpenMode(QIODevice::ReadWrite | QIODevice::Unbuffered);
    }
    ~MemorySocket() override { setSocketState(UnconnectedState); }
    MemorySocket(const MemorySocket &) = delete;
    MemorySocket &operator=(const MemorySocket &) = delete;

    bool Open() const { return state() == ConnectedState; }
    void Deliver(std::span<const std::uint8_t> bytes) {
        incoming_.append(reinterpret_cast<const char *>(bytes.data()),
                         static_cast<qsizetype>(bytes.size()));
        emit readyRead();
    }
    // The peer hangs up, or the server closes the connection.
    void disconnectFromHost() override {
        if (Open()) {
            setSocketState(UnconnectedState);
            setOpenMode(QIODevice::NotOpen);
            emit disconnected();
        }
    }
    qint64 bytesAvailable() const override { return incoming_.size(); }
    qsizetype WrittenSize() const { return written_; }

protected:
    qint64 readData(char *data, qint64 maxSize) override {
        const qint64 count = std::min<qint64>(maxSize, incoming_.size());
        std::memcpy(data, incoming_.constData(), static_cast<std::size_t>(count));
        incoming_.remove(0, static_cast<qsizetype>(count));
        return count;
    }
    qint64 writeData(const char *, qint64 size) override {
        written_ += static_cast<qsizetype>(size);
        return size;
    }

private:
    QByteArray incoming_;
    qsizetype written_ = 0;
};

VirtualTimeDispatcher &Dispatcher() {
    auto *dispatcher = dynamic_cast<VirtualTimeDispatcher *>(QAbstractEventDispatcher::instance());
    if (dispatcher == nullptr) {
        std::abort();  // MakeVirtualTimeApplication() was not called
    }
    return *dispatcher;
}

server::ServerOptions Options() {
    server::ServerOptions options;
    options.Port = 0;
    options.Seed = 3;
    options.Game.TurnTime = std::chrono::seconds{2};
    options.BotDelay = std::chrono::milliseconds{100};
    options.BotFill = std::chrono::milliseconds{0};
    // The bytes are what is under test, not the bots: the easy ones answer at once.
    options.BotLevel = bot::Level::Easy;
    options.Verbose = true;
    return options;
}

// The server only ever writes whole packets.
void CheckWhole(const MemorySocket *socket) {
    if (socket != nullptr && socket->WrittenSize() % protocol::kPacketSize != 0) {
        std::abort();
    }
}

}  // namespace

std::unique_ptr<QCoreApplication> MakeVirtualTimeApplication(int &argc, char **argv) {
    QCoreApplication::setEventDispatcher(new VirtualTimeDispatcher);
    return std::make_unique<QCoreApplication>(argc, argv);
}

void RunTableServerOnClientBytes(std::span<const std::uint8_t> data) {
    VirtualTimeDispatcher &clock = Dispatcher();
    auto opened = server::SqliteAccountStore::Open(":memory:", [](const std::string &) {});
    if (!std::holds_alternative<std::unique_ptr<server::SqliteAccountStore>>(opened)) {
        std::abort();
    }
    {
        // TW_FUZZ_LOG=1 shows the server's log, to see what an input does.
        const bool show = std::getenv("TW_FUZZ_LOG") != nullptr;
        server::TableServer server(
            Options(), std::move(std::get<std::unique_ptr<server::SqliteAccountStore>>(opened)),
            [show](const std::string &line) {
                if (show) {
                    std::fprintf(stderr, "server: %s\n", line.c_str());
                }
            });
        // Sockets are the server's children: whatever it has not deleted goes with it.
        std::array<QPointer<MemorySocket>, 2> sockets;
        for (const TimedPiece &piece : SplitTimedPieces(data)) {
            clock.Advance(piece.Wait % std::chrono::milliseconds{12800});
            QPointer<MemorySocket> &socket =
                sockets[piece.Wait >= std::chrono::milliseconds{12800}];
            if (socket.isNull() || !socket->Open()) {
                CheckWhole(socket);
                socket = new MemorySocket(&server);
                server.Adopt(socket);
            }
            if (piece.Bytes.empty()) {
                socket->disconnectFromHost();
            } else {
                socket->Deliver(piece.Bytes);
            }
            clock.Advance(std::chrono::milliseconds{0});
        }
        // Long enough for a game the persons leave to the server to end.
        clock.Advance(std::chrono::minutes{10});
        for (const auto &socket : sockets) {
            CheckWhole(socket);
        }
    }
    clock.Advance(std::chrono::milliseconds{0});
}

}  // namespace tw::fuzz
