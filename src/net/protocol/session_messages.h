// Messages of the session: login and reconnect, login result, reconnect
// result, keep-alive, ready and leave.
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/packet.h"

namespace tw::protocol {

// Client -> server, MsgType 18 (login) or 28 (reconnect), sent straight to
// the socket.
//   3        MsgType
//   16..31   login id, one byte per character, zero-padded
//   32..47   login key, one byte per character, zero-padded
//   260..261 session tag (0, 0 on the first login)
struct LoginRequest {
    static constexpr std::size_t kIdAt = 16;
    static constexpr std::size_t kKeyAt = 32;
    static constexpr std::size_t kFieldWidth = 16;

    std::uint8_t MsgType = kLogin;
    std::string LoginId;   // single-byte characters
    std::string LoginKey;  // single-byte characters
    SessionTag Tag;

    Packet Encode() const;
    static LoginRequest Decode(const Packet &packet);
};

// Server -> client, MsgType 18.
//   9        idle limit: turns in a row that may run out (0 = never)
//   11       turn time in seconds
//   15       result: 1 accepted, 2 the game failed to start, else refused
//   16..115  first web address, single-byte text
//   166..215 second web address, single-byte text
struct LoginResult {
    static constexpr std::size_t kIdleLimitAt = 9;
    static constexpr std::size_t kTurnTimeAt = 11;
    static constexpr std::size_t kResultAt = kSubCodeAt;
    static constexpr std::size_t kFirstAddressAt = 16;
    static constexpr std::size_t kFirstAddressWidth = 100;
    static constexpr std::size_t kSecondAddressAt = 166;
    static constexpr std::size_t kSecondAddressWidth = 50;

    static constexpr std::uint8_t kAccepted = 1;
    static constexpr std::uint8_t kGameFailed = 2;

    std::uint8_t IdleLimit = 0;
    std::uint8_t TurnTime = 0;
    std::uint8_t Result = 0;
    std::string FirstAddress;
    std::string SecondAddress;

    Packet Encode() const;
    // Addresses come back trimmed of spaces.
    static LoginResult Decode(const Packet &packet);
};

// Server -> client, MsgType 29: byte 15 = 1 accepted, anything else refused.
struct ReconnectResult {
    static constexpr std::size_t kResultAt = kSubCodeAt;

    std::uint8_t Result = 0;
    bool Accepted() const { return Result == 1; }

    Packet Encode() const;
    static ReconnectResult Decode(const Packet &packet);
};

// Client -> server, MsgType 24: byte 6 = own seat mask.
struct KeepAlive {
    std::uint8_t SeatMask = 0;

    Packet Encode() const;
    static KeepAlive Decode(const Packet &packet);
};

// Client -> server, MsgType 16: byte 6 = own seat mask; byte 15 = 1 ready
// for the next game, 0 leave the table.
struct ReadyOrLeave {
    static constexpr std::size_t kReadyAt = kSubCodeAt;

    std::uint8_t SeatMask = 0;
    bool Ready = false;

    Packet Encode() const;
    static ReadyOrLeave Decode(const Packet &packet);
};

}  // namespace tw::protocol
