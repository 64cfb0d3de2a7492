// The 272-byte frame of every message between client and game server, and
// bounds-checked access to its fields.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tw::protocol {

inline constexpr std::size_t kPacketSize = 272;

using Packet = std::array<std::uint8_t, kPacketSize>;

// Common fields of the frame.
inline constexpr std::size_t kMsgTypeAt = 3;
inline constexpr std::size_t kSeatAt = 6;
inline constexpr std::size_t kSubCodeAt = 15;
inline constexpr std::size_t kPayloadAt = 16;
inline constexpr std::size_t kSessionTagAt = 260;

enum MsgType : std::uint8_t {
    kDeal = 1,
    kKick = 2,
    kCallLandlord = 3,
    kPointsBid = 4,
    kPlayReport = 6,
    kPlay = 7,
    kScoreSheet = 9,
    kReadyOrLeave = 16,
    kLogin = 18,
    kChat = 19,
    kSeatTaken = 20,
    kSeatLeft = 21,
    kRemoved = 22,
    kReady = 23,
    kKeepAlive = 24,
    kReconnect = 28,
    kReconnectResult = 29,
};

// A packet that does not hold what its message promises (a field out of
// range, a count past the frame). Decoders throw it; the dispatcher turns it
// into the fatal path before any state has changed.
class MalformedPacket : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SessionTag {
    std::uint8_t Low = 0;   // byte 260
    std::uint8_t High = 0;  // byte 261
    friend bool operator==(const SessionTag &, const SessionTag &) = default;
};

// A fresh zero-filled packet with its message type and seat mask set.
inline Packet NewPacket(std::uint8_t msgType, std::uint8_t seatMask = 0) {
    Packet packet{};
    packet[kMsgTypeAt] = msgType;
    packet[kSeatAt] = seatMask;
    return packet;
}

inline void CheckRange(std::size_t first, std::size_t width) {
    if (first > kPacketSize || width > kPacketSize - first) {
        throw MalformedPacket("field " + std::to_string(first) + "+" + std::to_string(width) +
                              " lies outside the packet");
    }
}

inline std::uint32_t ReadU32LittleEndian(const Packet &packet, std::size_t at) {
    CheckRange(at, 4);
    return std::uint32_t{packet[at]} | std::uint32_t{packet[at + 1]} << 8 |
           std::uint32_t{packet[at + 2]} << 16 | std::uint32_t{packet[at + 3]} << 24;
}

inline std::uint32_t ReadU32BigEndian(const Packet &packet, std::size_t at) {
    CheckRange(at, 4);
    return std::uint32_t{packet[at]} << 24 | std::uint32_t{packet[at + 1]} << 16 |
           std::uint32_t{packet[at + 2]} << 8 | std::uint32_t{packet[at + 3]};
}

inline void WriteU32LittleEndian(Packet &packet, std::size_t at, std::uint32_t value) {
    CheckRange(at, 4);
    for (int i = 0; i < 4; ++i) {
        packet[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

inline void WriteU32BigEndian(Packet &packet, std::size_t at, std::uint32_t value) {
    CheckRange(at, 4);
    for (int i = 0; i < 4; ++i) {
        packet[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (3 - i)));
    }
}

inline SessionTag ReadSessionTag(const Packet &packet) {
    return {packet[kSessionTagAt], packet[kSessionTagAt + 1]};
}

inline void WriteSessionTag(Packet &packet, SessionTag tag) {
    packet[kSessionTagAt] = tag.Low;
    packet[kSessionTagAt + 1] = tag.High;
}

}  // namespace tw::protocol
