// The send and receive rings.
#include "net/byte_rings.h"

#include <algorithm>

namespace tw::net {

// Copies byte by byte, so a Packet may wrap past the ring's end. Callers check the room first.
void SendRing::Store(const protocol::Packet &packet) {
    for (std::uint8_t byte : packet) {
        bytes_[write_] = byte;
        write_ = (write_ + 1) % kRingSize;
    }
}

// A non-empty overflow makes HasRoom false, so every new Packet queues behind the waiting ones and
// the order holds.
void SendRing::Append(const protocol::Packet &packet) {
    if (HasRoom()) {
        Store(packet);
    } else {
        overflow_.push_back(packet);
    }
}

protocol::Packet SendRing::Take() {
    protocol::Packet packet{};
    for (std::uint8_t &byte : packet) {
        byte = bytes_[read_];
        read_ = (read_ + 1) % kRingSize;
    }
    // Move waiting Packets up into the ring as room appears, keeping order.
    while (!overflow_.empty() && Pending() + 2 * protocol::kPacketSize <= kRingSize) {
        Store(overflow_.front());
        overflow_.pop_front();
    }
    return packet;
}

void SendRing::Clear() {
    read_ = 0;
    write_ = 0;
    overflow_.clear();
}

// When the write index reaches the read index, Buffered reads 0 and the false result reports the
// overrun.
bool RecvRing::Push(std::uint8_t byte) {
    bytes_[write_] = byte;
    write_ = (write_ + 1) % kRingSize;
    return write_ != read_;
}

protocol::Packet RecvRing::Take() {
    protocol::Packet packet{};
    // The copy is contiguous: 34816 / 272 = 128, so a read index that steps by 272 from 0 never
    // starts a Packet near the end.
    std::copy_n(bytes_.begin() + read_, protocol::kPacketSize, packet.begin());
    read_ = (read_ + static_cast<std::uint32_t>(protocol::kPacketSize)) % kRingSize;
    return packet;
}

void RecvRing::Clear() {
    read_ = 0;
    write_ = 0;
}

}  // namespace tw::net
