// The game server connection over QTcpSocket.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <chrono>
#include <cstdint>

#include "platform/socket.h"

namespace tw::platform::qt {

class QtSocket final : public platform::Socket {
public:
    // How long Close() lets queued bytes drain before the connection is cut:
    // the leave packet is written just before Close() and should still go out.
    static constexpr std::chrono::milliseconds kFlushLimit{2000};

    QtSocket();
    ~QtSocket() override;
    QtSocket(const QtSocket &) = delete;
    QtSocket &operator=(const QtSocket &) = delete;

    void SetEvents(SocketEvents events) override;
    void Connect(const std::string &host, std::uint16_t port) override;
    void Close() override;
    SocketState State() const override;
    void Send(std::span<const std::uint8_t> bytes) override;

private:
    void Detach();
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnError(QAbstractSocket::SocketError error);
    // Hands an event to the logic from the event loop, never from inside a
    // call the logic made; dropped when the connection it belongs to is gone.
    template <typename Deliver>
    void Queue(Deliver deliver);

    QObject context_;  // owns the sockets and the queued deliveries
    QTcpSocket *socket_ = nullptr;
    SocketEvents events_;
    SocketState state_ = SocketState::Closed;
    std::uint64_t generation_ = 0;
};

}  // namespace tw::platform::qt
