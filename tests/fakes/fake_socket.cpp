// The in-memory socket peer.
#include "fake_socket.h"

#include <stdexcept>

namespace tw::fakes {

using platform::SocketState;

// Each connect is recorded and leaves the socket waiting for Accept or Refuse, whatever state it
// was in before.
void FakeSocket::Connect(const std::string &host, std::uint16_t port) {
    connects_.push_back({host, port});
    state_ = SocketState::Connecting;
}

void FakeSocket::Close() {
    // Only a close from an open or pending socket counts, so repeated closes count once.
    if (state_ != SocketState::Closed) {
        ++closes_;
    }
    state_ = SocketState::Closed;
}

void FakeSocket::Send(std::span<const std::uint8_t> bytes) {
    // Bytes sent while the socket is not connected are dropped, not recorded.
    if (state_ != SocketState::Connected) {
        return;
    }
    sent_.emplace_back(bytes.begin(), bytes.end());
}

void FakeSocket::Accept() {
    // Peer actions made out of order throw, so a test that misuses the fake fails loudly.
    if (state_ != SocketState::Connecting) {
        throw std::logic_error("FakeSocket::Accept without a pending connect");
    }
    state_ = SocketState::Connected;
    if (events_.Connected) {
        events_.Connected();
    }
}

void FakeSocket::Refuse(platform::SocketError error) {
    if (state_ != SocketState::Connecting) {
        throw std::logic_error("FakeSocket::Refuse without a pending connect");
    }
    state_ = SocketState::Closed;
    if (events_.Error) {
        events_.Error(error);
    }
}

void FakeSocket::Deliver(const Bytes &bytes) {
    if (state_ != SocketState::Connected) {
        throw std::logic_error("FakeSocket::Deliver while not connected");
    }
    if (events_.DataArrival) {
        events_.DataArrival(bytes);
    }
}

void FakeSocket::HangUp() {
    if (state_ != SocketState::Connected) {
        return;
    }
    // The state becomes Closing, not Closed, so a Close by the client afterwards is still counted.
    state_ = SocketState::Closing;
    if (events_.Closed) {
        events_.Closed();
    }
}

std::vector<Bytes> FakeSocket::TakeSent() {
    std::vector<Bytes> taken;
    taken.swap(sent_);
    return taken;
}

}  // namespace tw::fakes
