// A client scripted by the test: it sends packets the way the real client
// frames them and keeps every packet the server sends.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <functional>
#include <vector>

#include "net/protocol/packet.h"
#include "net/protocol/session_messages.h"

namespace tw::server::test {

// Generous: the sanitizer build is slow.
inline constexpr int kGuardMs = 30000;

inline bool WaitFor(const std::function<bool()> &done, int guardMs = kGuardMs) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > guardMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

class ScriptedClient {
public:
    explicit ScriptedClient(quint16 port) {
        QObject::connect(&socket_, &QTcpSocket::readyRead, [this] {
            buffer_ += socket_.readAll();
            while (buffer_.size() >= static_cast<qsizetype>(protocol::kPacketSize)) {
                protocol::Packet packet{};
                std::copy_n(buffer_.constData(), protocol::kPacketSize,
                            reinterpret_cast<char *>(packet.data()));
                buffer_.remove(0, static_cast<qsizetype>(protocol::kPacketSize));
                // As the client's dispatcher does: every packet but a reconnect result sets the
                // tag.
                if (packet[protocol::kMsgTypeAt] != protocol::kReconnectResult) {
                    tag = protocol::ReadSessionTag(packet);
                }
                received.push_back(packet);
            }
        });
        socket_.connectToHost(QHostAddress::LocalHost, port);
    }

    bool Connected() {
        return WaitFor([this] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }
    bool Closed() {
        return WaitFor([this] { return socket_.state() == QAbstractSocket::UnconnectedState; });
    }

    // Login and reconnect go out as built; everything else carries the tag.
    void SendRaw(const protocol::Packet &packet) {
        socket_.write(reinterpret_cast<const char *>(packet.data()),
                      static_cast<qint64>(packet.size()));
        socket_.flush();
    }
    void Send(protocol::Packet packet) {
        protocol::WriteSessionTag(packet, tag);
        SendRaw(packet);
    }
    void Login(const std::string &id, const std::string &key = "key") {
        SendRaw(protocol::LoginRequest{protocol::kLogin, id, key, {}}.Encode());
    }

    // The first packet of a type at or after `from`, waiting for it.
    std::optional<protocol::Packet> Next(std::uint8_t type, std::size_t &from) {
        std::optional<protocol::Packet> found;
        WaitFor([&] {
            for (; from < received.size(); ++from) {
                if (received[from][protocol::kMsgTypeAt] == type) {
                    found = received[from++];
                    return true;
                }
            }
            return false;
        });
        return found;
    }
    std::vector<protocol::Packet> OfType(std::uint8_t type) const {
        std::vector<protocol::Packet> packets;
        for (const auto &packet : received) {
            if (packet[protocol::kMsgTypeAt] == type) {
                packets.push_back(packet);
            }
        }
        return packets;
    }

    std::vector<protocol::Packet> received;
    protocol::SessionTag tag;

private:
    QTcpSocket socket_;
    QByteArray buffer_;
};

}  // namespace tw::server::test
