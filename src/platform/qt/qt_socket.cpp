// The game server connection over QTcpSocket.
#include "platform/qt/qt_socket.h"

#include <QNetworkProxy>
#include <QTimer>
#include <exception>
#include <iostream>
#include <vector>

namespace tw::platform::qt {

QtSocket::QtSocket() = default;

// context_ is declared first, so it (and every socket it owns) is destroyed
// last; the sockets are aborted first so that no signal reaches a half-gone object.
QtSocket::~QtSocket() {
    ++generation_;
    Detach();
    for (QTcpSocket *socket : context_.findChildren<QTcpSocket *>()) {
        QObject::disconnect(socket, nullptr, nullptr, nullptr);
        socket->abort();
    }
}

void QtSocket::SetEvents(SocketEvents events) {
    events_ = std::move(events);
}

template <typename Deliver>
void QtSocket::Queue(Deliver deliver) {
    std::uint64_t generation = generation_;
    QMetaObject::invokeMethod(
        &context_,
        [this, generation, deliver = std::move(deliver)]() mutable {
            if (generation != generation_) {
                return;
            }
            try {
                deliver();
            } catch (const std::exception &error) {
                std::cerr << "socket event handler failed: " << error.what() << '\n';
            }
        },
        Qt::QueuedConnection);
}

void QtSocket::Connect(const std::string &host, std::uint16_t port) {
    ++generation_;
    Detach();
    state_ = SocketState::Connecting;
    socket_ = new QTcpSocket(&context_);
    // The logic speaks SOCKS5 itself when it needs a proxy; a proxy from the
    // environment would wrap that in a second one.
    socket_->setProxy(QNetworkProxy::NoProxy);
    QObject::connect(socket_, &QTcpSocket::connected, &context_, [this] { OnConnected(); });
    QObject::connect(socket_, &QTcpSocket::readyRead, &context_, [this] { OnReadyRead(); });
    QObject::connect(socket_, &QTcpSocket::disconnected, &context_, [this] { OnDisconnected(); });
    QObject::connect(socket_, &QTcpSocket::errorOccurred, &context_,
                     [this](QAbstractSocket::SocketError error) { OnError(error); });
    socket_->connectToHost(QString::fromStdString(host), port);
}

void QtSocket::Close() {
    ++generation_;
    state_ = SocketState::Closed;
    Detach();
}

// Lets the current connection go: its signals no longer reach the logic, the
// bytes it still holds are flushed, and it is cut after kFlushLimit at the latest.
void QtSocket::Detach() {
    QTcpSocket *socket = socket_;
    socket_ = nullptr;
    if (socket == nullptr) {
        return;
    }
    QObject::disconnect(socket, nullptr, &context_, nullptr);
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kFlushLimit, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    if (socket->state() == QAbstractSocket::ConnectedState) {
        socket->disconnectFromHost();
    } else {
        socket->abort();
    }
    if (socket->state() == QAbstractSocket::UnconnectedState) {
        socket->deleteLater();
    }
}

SocketState QtSocket::State() const {
    return state_;
}

void QtSocket::Send(std::span<const std::uint8_t> bytes) {
    if (state_ != SocketState::Connected || socket_ == nullptr || bytes.empty()) {
        return;
    }
    socket_->write(reinterpret_cast<const char *>(bytes.data()), static_cast<qint64>(bytes.size()));
}

void QtSocket::OnConnected() {
    // One 272-byte packet per tick: waiting to coalesce small writes only adds delay.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    state_ = SocketState::Connected;
    Queue([this] {
        if (events_.Connected) {
            events_.Connected();
        }
    });
}

void QtSocket::OnReadyRead() {
    QByteArray data = socket_->readAll();
    if (data.isEmpty()) {
        return;
    }
    Queue([this, data = std::move(data)] {
        if (events_.DataArrival) {
            events_.DataArrival(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t *>(data.constData()),
                static_cast<std::size_t>(data.size())));
        }
    });
}

void QtSocket::OnDisconnected() {
    if (state_ != SocketState::Connected && state_ != SocketState::Connecting) {
        return;  // an error was already reported for this connection
    }
    // As with the window toolkit's socket control: the peer has gone, and the
    // logic acknowledges with Close().
    state_ = SocketState::Closing;
    Queue([this] {
        if (events_.Closed) {
            events_.Closed();
        }
    });
}

void QtSocket::OnError(QAbstractSocket::SocketError error) {
    SocketError reported = SocketError::Other;
    switch (error) {
        case QAbstractSocket::RemoteHostClosedError:
            return;  // reported as Closed by OnDisconnected
        case QAbstractSocket::ConnectionRefusedError:
            reported = SocketError::Refused;
            break;
        case QAbstractSocket::HostNotFoundError:
            reported = SocketError::HostNotFound;
            break;
        case QAbstractSocket::SocketTimeoutError:
            reported = SocketError::Timeout;
            break;
        default:
            break;
    }
    if (state_ != SocketState::Connected && state_ != SocketState::Connecting) {
        return;
    }
    state_ = SocketState::Closed;
    Queue([this, reported] {
        if (events_.Error) {
            events_.Error(reported);
        }
    });
}

}  // namespace tw::platform::qt
