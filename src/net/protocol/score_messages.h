// The score sheet that ends a game (MsgType 9).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "net/protocol/deal_messages.h"
#include "net/protocol/packet.h"

namespace tw::protocol {

inline constexpr int kMaxRevealedCards = 20;
inline constexpr int kMaxLevel = 40;

// One row of the sheet: one seat's result.
struct ScoreRow {
    std::uint8_t SeatMask = 0;
    std::int64_t Total = 0;      // base score times every doubling, signed
    std::int64_t Final = 0;      // after the cap and the tax, signed
    std::uint8_t Level = 0;      // 1..40; 0 = no level shown
    std::uint8_t KickState = 0;  // 0 none, 1 kicked or kicked back, 2 twice
};

// Server -> client, MsgType 9.
//   8..11      a big-endian number the client keeps and does not use
//   15         currency: 1 gold coins, else gold bars
//   16 + 4k    the remaining cards of the seat in byte 176, little-endian
//   96 + 4k    the remaining cards of the seat in byte 177, little-endian
//              (the client knows how many; unused slots are 0)
//   176, 177   seat masks of the two revealed hands
//   182        non-zero: the landlord swept the table (first special doubling)
//   183        non-zero: the landlord was swept (second special doubling)
//   184 + i    i = 0..2: seat mask of row i
//   188 + i    sign of row i's total: 0 negative, else positive
//   192 + 8i   magnitude of row i's total, unsigned 64-bit little-endian
//   216 + i    sign of row i's final amount: 0 negative
//   220 + 8i   magnitude of row i's final amount
//   244 + i    level of row i's seat, 1..40 (0 = none)
//   248 + i    kick state of row i's seat
// A revealed card with its top bit set is malformed; magnitudes must fit a
// signed 64-bit number.
struct ScoreSheet {
    static constexpr std::size_t kReservedAt = 8;
    static constexpr std::size_t kCurrencyAt = kSubCodeAt;
    // The first card slot of revealed hand h = 0, 1.
    static constexpr std::array<std::size_t, 2> kRevealedCardsAt = {16, 96};
    // One byte per revealed hand h or per row i from here on (+ h, + i);
    // each row's amounts take kMagnitudeSize bytes (+ 8i).
    static constexpr std::size_t kRevealedSeatAt = 176;
    static constexpr std::size_t kLandlordSweptAt = 182;
    static constexpr std::size_t kLandlordWasSweptAt = 183;
    static constexpr std::size_t kRowSeatAt = 184;
    static constexpr std::size_t kTotalSignAt = 188;
    static constexpr std::size_t kTotalMagnitudeAt = 192;
    static constexpr std::size_t kFinalSignAt = 216;
    static constexpr std::size_t kFinalMagnitudeAt = 220;
    static constexpr std::size_t kMagnitudeSize = 8;
    static constexpr std::size_t kLevelAt = 244;
    static constexpr std::size_t kKickStateAt = 248;

    std::uint32_t Reserved = 0;
    std::uint8_t Currency = 1;
    std::array<std::uint8_t, 2> RevealedSeatMasks{};
    std::array<std::vector<WireCard>, 2> RevealedCards;  // at most 20 each
    bool LandlordSwept = false;
    bool LandlordWasSwept = false;
    std::array<ScoreRow, 3> Rows{};

    Packet Encode() const;
    // Revealed cards are read up to the first empty (0) slot.
    static ScoreSheet Decode(const Packet &packet);
};

}  // namespace tw::protocol
