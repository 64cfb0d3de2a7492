// Byte layouts of the kick messages.
#include "net/protocol/kick_messages.h"

#include <string>

namespace tw::protocol {
namespace {

bool IsAnswerByte(std::uint8_t value) {
    return value == kKickDeclined || KickLevelOfAnswer(value) != 0;
}

}  // namespace

int KickLevelOfAnswer(std::uint8_t answer) {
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
    packet[kOfferAt] = OfferLevel == 0 ? 0 : static_cast<std::uint8_t>(1u << (OfferLevel + 1));
    return packet;
}

KickReport KickReport::Decode(const Packet &packet) {
    KickReport report;
    report.OfferSeatMask = packet[kSeatAt];
    report.ReportedSeatMask = packet[kReportedSeatAt];
    report.Answer = packet[kAnswerAt];
    if (report.Answer != 0 && !IsAnswerByte(report.Answer)) {
        throw MalformedPacket("a kick answer of " + std::to_string(report.Answer));
    }
    const std::uint8_t offer = packet[kOfferAt];
    if (offer != 0) {
        const int level = KickLevelOfAnswer(static_cast<std::uint8_t>(offer >> 1));
        if ((offer & 1) != 0 || level == 0) {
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
    if (!IsAnswerByte(answer)) {
        throw MalformedPacket("a kick answer of " + std::to_string(answer));
    }
    return {packet[kSeatAt], answer};
}

}  // namespace tw::protocol
