// Byte layout of the score sheet.
#include "net/protocol/score_messages.h"

#include <string>

namespace tw::protocol {
namespace {

// A zero or positive value gets sign byte 1 and a negative one gets 0. The magnitude is taken
// without negating the signed value directly: -5 becomes -(-5 + 1) = 4, cast to unsigned, plus 1 =
// 5.
void WriteSigned(Packet &packet, std::size_t signAt, std::size_t magnitudeAt, std::int64_t value) {
    packet[signAt] = value < 0 ? 0 : 1;
    // The magnitude of the most negative number does not fit; amounts never come near it.
    const std::uint64_t magnitude = value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1
                                              : static_cast<std::uint64_t>(value);
    // The low 32 bits go first, then the high 32 bits four bytes later, giving one 64-bit
    // little-endian number.
    WriteU32LittleEndian(packet, magnitudeAt, static_cast<std::uint32_t>(magnitude));
    WriteU32LittleEndian(packet, magnitudeAt + 4, static_cast<std::uint32_t>(magnitude >> 32));
}

// The magnitude is rebuilt from its two halves. Any magnitude above 2^63 - 1 is refused, so the
// cast to a signed number below stays non-negative. Only a sign byte of 0 negates; any other sign
// byte means positive.
std::int64_t ReadSigned(const Packet &packet, std::size_t signAt, std::size_t magnitudeAt) {
    const std::uint64_t magnitude = std::uint64_t{ReadU32LittleEndian(packet, magnitudeAt)} |
                                    std::uint64_t{ReadU32LittleEndian(packet, magnitudeAt + 4)}
                                        << 32;
    if (magnitude > 0x7FFFFFFFFFFFFFFFull) {
        throw MalformedPacket("amount at byte " + std::to_string(magnitudeAt) + " is too large");
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return packet[signAt] == 0 ? -value : value;
}

}  // namespace

// Reserved is the one big-endian field here. Card slots past each vector's size stay zero, which
// Decode takes as the end of that hand. All three rows are always written.
Packet ScoreSheet::Encode() const {
    Packet packet = NewPacket(kScoreSheet);
    WriteU32BigEndian(packet, kReservedAt, Reserved);
    packet[kCurrencyAt] = Currency;
    for (std::size_t h = 0; h < 2; ++h) {
        packet[kRevealedSeatAt + h] = RevealedSeatMasks[h];
        // Twenty slots of four bytes each: hand 0 fills 16..95 and hand 1 fills 96..175, ending
        // just before the seat bytes at 176.
        for (std::size_t k = 0; k < RevealedCards[h].size() && k < kMaxRevealedCards; ++k) {
            WriteU32LittleEndian(packet, kRevealedCardsAt[h] + kWireCardSize * k,
                                 RevealedCards[h][k]);
        }
    }
    packet[kLandlordSweptAt] = LandlordSwept ? 1 : 0;
    packet[kLandlordWasSweptAt] = LandlordWasSwept ? 1 : 0;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        const ScoreRow &row = Rows[i];
        packet[kRowSeatAt + i] = row.SeatMask;
        // For row 1, the total's sign sits at 189 and its magnitude at 200..207. The final
        // amount's sign sits at 217 and its magnitude at 228..235.
        WriteSigned(packet, kTotalSignAt + i, kTotalMagnitudeAt + kMagnitudeSize * i, row.Total);
        WriteSigned(packet, kFinalSignAt + i, kFinalMagnitudeAt + kMagnitudeSize * i, row.Final);
        packet[kLevelAt + i] = row.Level;
        packet[kKickStateAt + i] = row.KickState;
    }
    return packet;
}

// Each revealed hand is read until the first zero slot or until 20 cards. A zero card in the
// middle hides every card after it.
ScoreSheet ScoreSheet::Decode(const Packet &packet) {
    ScoreSheet sheet;
    sheet.Reserved = ReadU32BigEndian(packet, kReservedAt);
    sheet.Currency = packet[kCurrencyAt];
    for (std::size_t h = 0; h < 2; ++h) {
        sheet.RevealedSeatMasks[h] = packet[kRevealedSeatAt + h];
        for (std::size_t k = 0; k < kMaxRevealedCards; ++k) {
            const WireCard card =
                ReadCardLittleEndian(packet, kRevealedCardsAt[h] + kWireCardSize * k);
            if (card == 0) {
                break;
            }
            sheet.RevealedCards[h].push_back(card);
        }
    }
    // Any non-zero byte counts as true here, while Encode writes 1.
    sheet.LandlordSwept = packet[kLandlordSweptAt] != 0;
    sheet.LandlordWasSwept = packet[kLandlordWasSweptAt] != 0;
    for (std::size_t i = 0; i < sheet.Rows.size(); ++i) {
        ScoreRow &row = sheet.Rows[i];
        row.SeatMask = packet[kRowSeatAt + i];
        // A magnitude that is too large throws out of Decode, so no half-filled sheet is returned.
        row.Total = ReadSigned(packet, kTotalSignAt + i, kTotalMagnitudeAt + kMagnitudeSize * i);
        row.Final = ReadSigned(packet, kFinalSignAt + i, kFinalMagnitudeAt + kMagnitudeSize * i);
        row.Level = packet[kLevelAt + i];
        row.KickState = packet[kKickStateAt + i];
    }
    return sheet;
}

}  // namespace tw::protocol
