// Byte layouts of the kick messages.
#include "net/protocol/kick_messages.h"

#include <string>

namespace tw::protocol {
namespace {

bool IsAnswerByte(std::uint8_t value) {
    // 1 (declined) or 2, 4, 8, 16 (kicks of levels 1..4) are the only accepted answer bytes.
    return value == kKickDeclined || KickLevelOfAnswer(value) != 0;
}

// The index of the highest set bit; 0 for 0 and 1.
int HighBit(unsigned value) {
    // Shifting right until one is left counts the bits above the lowest: 31 shifts 4 times to give
    // 4.
    int bit = 0;
    while (value > 1) {
        value >>= 1;
        ++bit;
    }
    return bit;
}

}  // namespace

int KickLevelOfAnswer(std::uint8_t answer) {
    // Each level from 1 to 4 is compared with 2^level, so 8 gives 3, while 3 or 64 give 0.
    for (int level = 1; level <= kMaxKickLevel; ++level) {
        if (answer == KickAnswerByte(level)) {
            return level;
        }
    }
    return 0;
}

Packet KickReport::Encode() const {
    Packet packet = NewPacket(kKick, OfferSeatMask);
    packet[kReportedSeatAt] = ReportedSeatMask;
    packet[kAnswerAt] = Answer;
    std::uint8_t offer = 0;
    // Level 3 goes out as 1 << 4 = 16, and any level of 7 or more as 0xFF.
    if (OfferLevel >= kHighestOfferLevel) {
        offer = 0xFF;
    } else if (OfferLevel != 0) {
        offer = static_cast<std::uint8_t>(1u << (OfferLevel + 1));
    }
    packet[kOfferAt] = offer;
    return packet;
}

KickReport KickReport::Decode(const Packet &packet) {
    KickReport report;
    report.OfferSeatMask = packet[kSeatAt];
    report.ReportedSeatMask = packet[kReportedSeatAt];
    report.Answer = packet[kAnswerAt];
    const std::uint8_t offer = packet[kOfferAt];
    if (offer != 0) {
        // The offer byte is decoded as HighBit(offer - 1): 16 gives HighBit(15) = 3, and 3 gives
        // HighBit(2) = 1. Bytes 1 and 2 yield level 0 and throw.
        const int level = HighBit(static_cast<unsigned>(offer - 1));
        if (level == 0) {
            throw MalformedPacket("a kick offer of " + std::to_string(offer));
        }
        report.OfferLevel = static_cast<std::uint8_t>(level);
    }
    return report;
}

Packet KickAnswer::Encode() const {
    Packet packet = NewPacket(kKick, SeatMask);
    packet[kAnswerAt] = Answer;
    return packet;
}

KickAnswer KickAnswer::Decode(const Packet &packet) {
    const std::uint8_t answer = packet[kAnswerAt];
    // Unlike the answer in a KickReport, a client's answer is checked here, since only a decline
    // or a kick level 1..4 is a valid answer.
    if (!IsAnswerByte(answer)) {
        throw MalformedPacket("a kick answer of " + std::to_string(answer));
    }
    return {packet[kSeatAt], answer};
}

}  // namespace tw::protocol
