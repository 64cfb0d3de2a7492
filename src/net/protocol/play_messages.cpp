// Byte layouts of the play messages.
#include "net/protocol/play_messages.h"

#include <string>

namespace tw::protocol {

Packet PlayRequest::Encode() const {
    Packet packet = NewPacket(MsgType::kPlay, SeatMask);
    packet[kSubCodeAt] = IsPass ? kPassCode : kPlayCode;
    if (IsPass) {
        return packet;
    }
    packet[16] = WildCount;
    packet[17] = Count;
    packet[18] = Kind;
    for (std::size_t p = 0; p < Count && p < CardIds.size(); ++p) {
        packet[20 + p] = CardIds[p];
    }
    for (std::size_t i = 0; i < WildCount && i < WildRecords.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b) {
            packet[40 + 4 * i + b] = WildRecords[i][b];
        }
    }
    return packet;
}

PlayRequest PlayRequest::Decode(const Packet &packet) {
    PlayRequest request;
    request.SeatMask = packet[kSeatAt];
    const std::uint8_t subCode = packet[kSubCodeAt];
    if (subCode != kPassCode && subCode != kPlayCode) {
        throw MalformedPacket("a play with sub-code " + std::to_string(subCode));
    }
    request.IsPass = subCode == kPassCode;
    if (request.IsPass) {
        return request;
    }
    request.WildCount = packet[16];
    request.Count = packet[17];
    request.Kind = packet[18];
    if (request.Count == 0 || request.Count > kMaxPlayCards) {
        throw MalformedPacket("a play of " + std::to_string(request.Count) + " cards");
    }
    if (request.WildCount > kMaxWildCards || request.WildCount > request.Count) {
        throw MalformedPacket("a play with " + std::to_string(request.WildCount) + " wild cards");
    }
    for (std::size_t p = 0; p < request.Count; ++p) {
        if (packet[20 + p] >= 0x80) {
            throw MalformedPacket("card id " + std::to_string(packet[20 + p]) + " in a play");
        }
        request.CardIds[p] = packet[20 + p];
    }
    for (std::size_t i = 0; i < request.WildCount; ++i) {
        for (std::size_t b = 0; b < 4; ++b) {
            request.WildRecords[i][b] = packet[40 + 4 * i + b];
        }
    }
    return request;
}

Packet PlayReport::Encode() const {
    Packet packet = NewPacket(kPlayReport, ActingSeatMask);
    packet[11] = NextSeatMask;
    packet[kSubCodeAt] = FreeLead ? 1 : 0;
    packet[17] = Count;
    packet[18] = Kind;
    for (std::size_t k = 0; k < Count && k < Cards.size(); ++k) {
        WriteU32LittleEndian(packet, 20 + 4 * k, Cards[k]);
    }
    return packet;
}

PlayReport PlayReport::Decode(const Packet &packet) {
    PlayReport report;
    report.ActingSeatMask = packet[kSeatAt];
    report.NextSeatMask = packet[11];
    report.FreeLead = packet[kSubCodeAt] == 1;
    report.Count = packet[17];
    report.Kind = packet[18];
    if (report.Count > kMaxPlayCards) {
        throw MalformedPacket("a report of " + std::to_string(report.Count) + " cards");
    }
    for (std::size_t k = 0; k < report.Count; ++k) {
        report.Cards[k] = ReadCardLittleEndian(packet, 20 + 4 * k);
    }
    return report;
}

}  // namespace tw::protocol
