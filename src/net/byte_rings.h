// The two circular byte buffers between the socket and the tick: the
// SendRing of queued Packets and the RecvRing of arrived bytes.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "net/protocol/packet.h"

namespace tw::net {

inline constexpr std::uint32_t kRingSize = 34816;  // 128 Packets

// Packets waiting for the socket, oldest first. Queued data is never
// overwritten: when the ring has no room, further Packets wait in an
// overflow list behind it, in order.
class SendRing {
public:
    std::uint32_t Pending() const { return (write_ - read_ + kRingSize) % kRingSize; }
    bool HasRoom() const {
        return overflow_.empty() && Pending() + 2 * protocol::kPacketSize <= kRingSize;
    }
    bool Empty() const { return Pending() == 0 && overflow_.empty(); }
    std::size_t QueuedPackets() const {
        return Pending() / protocol::kPacketSize + overflow_.size();
    }

    void Append(const protocol::Packet &packet);
    // The oldest Packet; only call when at least one whole Packet is pending.
    protocol::Packet Take();
    void Clear();

    std::uint32_t ReadIndex() const { return read_; }
    std::uint32_t WriteIndex() const { return write_; }

private:
    void Store(const protocol::Packet &packet);

    std::array<std::uint8_t, kRingSize> bytes_{};
    std::uint32_t read_ = 0;   // SendRead
    std::uint32_t write_ = 0;  // SendWrite
    std::deque<protocol::Packet> overflow_;
};

// Bytes from the socket. TCP keeps no message boundaries: one read may hold
// half a Packet or several, so bytes wait here until a whole Packet is in.
class RecvRing {
public:
    std::uint32_t Buffered() const { return (write_ - read_ + kRingSize) % kRingSize; }
    // Stores one byte; false when the ring has overrun (the write index has
    // caught up with the read index).
    bool Push(std::uint8_t byte);
    // The next whole Packet; only call when at least 272 bytes are buffered.
    // The read index moves in steps of 272 from 0, so a Packet never wraps.
    protocol::Packet Take();
    // The message type of the next whole Packet; only call when at least
    // 272 bytes are buffered.
    std::uint8_t NextMsgType() const { return bytes_[read_ + protocol::kMsgTypeAt]; }
    void Clear();

    std::uint32_t ReadIndex() const { return read_; }
    std::uint32_t WriteIndex() const { return write_; }

private:
    std::array<std::uint8_t, kRingSize> bytes_{};
    std::uint32_t read_ = 0;   // RecvRead
    std::uint32_t write_ = 0;  // RecvWrite
};

}  // namespace tw::net
