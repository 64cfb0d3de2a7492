// Kicks: the doubling offers and answers after the landlord is known
// (MsgType 2 both ways).
#pragma once

#include <cstdint>

#include "net/protocol/packet.h"

namespace tw::protocol {

// Kick levels: 1 a farmer kicks, 2 the landlord kicks back, 3 a farmer kicks
// again, 4 the landlord kicks back again.
inline constexpr int kMaxKickLevel = 4;

// An answer on the wire: 1 declined, 2^level made the kick of that level.
inline constexpr std::uint8_t kKickDeclined = 1;
constexpr std::uint8_t KickAnswerByte(int level) {
    return static_cast<std::uint8_t>(1u << level);
}
// The level of a made kick (1..4), 0 for a decline or nothing.
int KickLevelOfAnswer(std::uint8_t answer);

// Server -> client, MsgType 2.
//   6    seat mask of the seat the offer in byte 15 is for
//   9    seat mask of the seat whose answer is reported
//   11   that answer: 0 nothing to report, 1 declined, 2^level kicked. Kept as
//        it came: whether another value is malformed depends on whose answer
//        it is, which only the handler knows.
//   15   the offer: 0 none; any other value v offers level HighBit(v - 1),
//        the index of its highest set bit, so 4, 8, 16, 32 offer levels 1..4,
//        3 offers 1, 5..8 offer 2, 255 offers 7. 1 and 2 would offer level 0
//        and are malformed.
struct KickReport {
    static constexpr std::size_t kReportedSeatAt = 9;
    static constexpr std::size_t kAnswerAt = 11;
    static constexpr std::size_t kOfferAt = kSubCodeAt;
    // The highest level an offer byte can carry (255).
    static constexpr std::uint8_t kHighestOfferLevel = 7;

    std::uint8_t OfferSeatMask = 0;
    std::uint8_t ReportedSeatMask = 0;
    std::uint8_t Answer = 0;
    std::uint8_t OfferLevel = 0;  // 0 = no offer

    // Levels 1..6 go out as 2^(level + 1) (4, 8, 16, 32 for the game's four
    // levels); 7 and above as 255, the byte's highest level.
    Packet Encode() const;
    static KickReport Decode(const Packet &packet);
};

// Client -> server, MsgType 2.
//   6    the sender's seat mask
//   15   1 declined, 2^level made the offered kick; anything else is malformed
struct KickAnswer {
    static constexpr std::size_t kAnswerAt = kSubCodeAt;

    std::uint8_t SeatMask = 0;
    std::uint8_t Answer = kKickDeclined;

    Packet Encode() const;
    static KickAnswer Decode(const Packet &packet);
};

}  // namespace tw::protocol
