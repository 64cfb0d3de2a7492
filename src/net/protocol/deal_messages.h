// The deal that opens a game (MsgType 1).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "net/protocol/packet.h"

namespace tw::protocol {

// A card as it travels: bits 0..7 suit bit, 8..15 rank, 16..23 wild flag,
// 24..31 card id; the top bit is always clear.
using WireCard = std::uint32_t;
// Bytes of a card or 4-byte number on the wire: the step between list slots.
inline constexpr std::size_t kWireCardSize = 4;

inline constexpr int kDealtCards = 17;
inline constexpr int kMaxWildCards = 4;
inline constexpr int kBottomCards = 3;

// Server -> client, MsgType 1.
//   6             the receiver's seat mask (not used by the client)
//   8..11         the wild card of the game, big-endian (byte 10 = wild rank)
//   12..15        a big-endian number the client keeps and does not use
//   16 + 4i       i = 0..16: the receiver's hand, little-endian
//   96            number of wild cards, 0..4
//   100 + 4i      i < count: the wild cards, little-endian
// Every 4-byte value must have its top bit clear; more than four wild cards
// is malformed.
struct Deal {
    static constexpr std::size_t kWildCardAt = 8;
    static constexpr std::size_t kReservedAt = 12;
    static constexpr std::size_t kHandAt = 16;
    static constexpr std::size_t kWildCardCountAt = 96;
    static constexpr std::size_t kWildCardsAt = 100;

    std::uint8_t SeatMask = 0;
    WireCard WildCard = 0;
    std::uint32_t Reserved = 0;
    std::array<WireCard, kDealtCards> Hand{};
    std::uint8_t WildCardCount = 0;
    std::array<WireCard, kMaxWildCards> WildCards{};

    Packet Encode() const;
    static Deal Decode(const Packet &packet);
};

// Reads a 4-byte card or number whose top bit must be clear.
WireCard ReadCardLittleEndian(const Packet &packet, std::size_t at);
WireCard ReadCardBigEndian(const Packet &packet, std::size_t at);

// Reads `count` little-endian cards from byte `at` on into the front of `cards`. A count past
// what `cards` holds is malformed, named as `before` count `after` ("a deal with 5 wild cards").
void ReadCardsLittleEndian(const Packet &packet, std::size_t at, std::size_t count,
                           std::span<WireCard> cards, std::string_view before,
                           std::string_view after);
// Writes the cards little-endian from byte `at` on.
void WriteCardsLittleEndian(Packet &packet, std::size_t at, std::span<const WireCard> cards);

}  // namespace tw::protocol
