// An in-memory peer for the client's socket: the test accepts or refuses
// connections, delivers bytes, hangs up and reads what the client sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace tw::fakes {

using Bytes = std::vector<std::uint8_t>;

class FakeSocket final : public platform::Socket {
public:
    struct ConnectCall {
        std::string Host;
        std::uint16_t Port = 0;
    };

    // Client side.
    void SetEvents(platform::SocketEvents events) override { events_ = std::move(events); }
    void Connect(const std::string &host, std::uint16_t port) override;
    void Close() override;
    platform::SocketState State() const override { return state_; }
    void Send(std::span<const std::uint8_t> bytes) override;

    // Peer side.
    bool Connecting() const { return state_ == platform::SocketState::Connecting; }
    void Accept();
    void Refuse(platform::SocketError error = platform::SocketError::Refused);
    void Deliver(const Bytes &bytes);
    void HangUp();
    // Every Send() since the last call, one entry per call.
    std::vector<Bytes> TakeSent();
    const std::vector<ConnectCall> &Connects() const { return connects_; }
    int CloseCount() const { return closes_; }

private:
    platform::SocketEvents events_;
    platform::SocketState state_ = platform::SocketState::Closed;
    std::vector<Bytes> sent_;
    std::vector<ConnectCall> connects_;
    int closes_ = 0;
};

}  // namespace tw::fakes
