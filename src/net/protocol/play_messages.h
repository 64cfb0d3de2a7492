// Plays: a seat's play or pass to the server (MsgType 7) and the report of
// every play or pass with the next turn (MsgType 6).
#pragma once

#include <array>
#include <cstdint>

#include "net/protocol/deal_messages.h"
#include "net/protocol/packet.h"

namespace tw::protocol {

inline constexpr int kMaxPlayCards = 20;

// A wild card as played: [(reading rank & 15) << 4 | (suit bit & 15)]
// [own rank] [wild flag byte] [card id].
inline constexpr std::size_t kWildRecordSize = 4;
using WildRecordBytes = std::array<std::uint8_t, kWildRecordSize>;

// Client -> server, MsgType 7.
//   6             the sender's seat mask
//   15            2 = a play, 1 = a pass (no other byte is read)
//   16            w, the number of wild cards in the play, 0..4
//   17            n, the number of cards, 1..20
//   18            the kind of play as the sender read it
//   20 + p        p = 0..n-1: the card id used at reading position p
//   40 + 4i       i = 0..w-1: the wild cards in order of use (WildRecordBytes)
// A sub-code other than 1 or 2, n outside 1..20, w above 4 or above n, or a
// card id with its top bit set is malformed. The ranks as read are not sent:
// a natural card is read at its own rank and a wild card at the reading rank
// of its record, which is all the referee's check of a claimed play needs
// (rules::ClaimFromWire); the kind and everything else is the check's to refuse.
struct PlayRequest {
    static constexpr std::size_t kWildCountAt = 16;
    static constexpr std::size_t kCountAt = 17;
    static constexpr std::size_t kKindAt = 18;
    static constexpr std::size_t kCardIdsAt = 20;
    static constexpr std::size_t kWildRecordsAt = 40;

    static constexpr std::uint8_t kPassCode = 1;
    static constexpr std::uint8_t kPlayCode = 2;

    std::uint8_t SeatMask = 0;
    bool IsPass = false;
    std::uint8_t Kind = 0;
    std::uint8_t Count = 0;
    std::uint8_t WildCount = 0;
    std::array<std::uint8_t, kMaxPlayCards> CardIds{};
    std::array<WildRecordBytes, kMaxWildCards> WildRecords{};

    Packet Encode() const;
    static PlayRequest Decode(const Packet &packet);
};

// Server -> client, MsgType 6.
//   6            seat mask of the seat that acted
//   11           seat mask of the seat that acts next (0 when the game is over)
//   15           1 = the next seat leads a new trick; 0 = it must beat the table
//   17           number of cards played, 0 = a pass
//   18           the kind of the play
//   20 + 4k      k = 0..n-1: card k, little-endian; a wild card carries
//                (reading rank & 15) << 4 | (suit bit & 15) in its lowest byte
// More than 20 cards or a card with its top bit set is malformed.
struct PlayReport {
    static constexpr std::size_t kNextSeatAt = 11;
    static constexpr std::size_t kFreeLeadAt = kSubCodeAt;
    static constexpr std::size_t kCountAt = 17;
    static constexpr std::size_t kKindAt = 18;
    static constexpr std::size_t kCardsAt = 20;

    std::uint8_t ActingSeatMask = 0;
    std::uint8_t NextSeatMask = 0;
    bool FreeLead = false;
    std::uint8_t Kind = 0;
    std::uint8_t Count = 0;
    std::array<WireCard, kMaxPlayCards> Cards{};

    Packet Encode() const;
    static PlayReport Decode(const Packet &packet);
};

}  // namespace tw::protocol
