// Byte layouts of the play messages.
#include "net/protocol/play_messages.h"

#include <algorithm>
#include <string>

namespace tw::protocol {

// A pass carries only its sub-code, so the counts, kind and card bytes stay zero. Both copy loops
// stop at the smaller of the count and the array length, so Count or WildCount alone never indexes
// past CardIds or WildRecords.
Packet PlayRequest::Encode() const {
    Packet packet = NewPacket(MsgType::kPlay, SeatMask);
    packet[kSubCodeAt] = IsPass ? kPassCode : kPlayCode;
    if (IsPass) {
        return packet;
    }
    packet[kWildCountAt] = WildCount;
    packet[kCountAt] = Count;
    packet[kKindAt] = Kind;
    for (std::size_t p = 0; p < Count && p < CardIds.size(); ++p) {
        packet[kCardIdsAt + p] = CardIds[p];
    }
    for (std::size_t i = 0; i < WildCount && i < WildRecords.size(); ++i) {
        for (std::size_t b = 0; b < kWildRecordSize; ++b) {
            // Record i, byte b lands at 40 + 4i + b; with at most four records the last byte
            // written is 55.
            packet[kWildRecordsAt + kWildRecordSize * i + b] = WildRecords[i][b];
        }
    }
    return packet;
}

// The checks run in a fixed order (sub-code, then counts, then each card id) and throw
// MalformedPacket before any request is returned. A pass returns at once with every other field
// left at its default.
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
    request.WildCount = packet[kWildCountAt];
    request.Count = packet[kCountAt];
    request.Kind = packet[kKindAt];
    // Card ids take one byte each from byte 20, so twenty of them fill 20..39 and end just before
    // the wild records at 40.
    if (request.Count == 0 || request.Count > kMaxPlayCards) {
        throw MalformedPacket("a play of " + std::to_string(request.Count) + " cards");
    }
    // Bounding WildCount by kMaxWildCards keeps the record loop below inside WildRecords.
    if (request.WildCount > kMaxWildCards || request.WildCount > request.Count) {
        throw MalformedPacket("a play with " + std::to_string(request.WildCount) + " wild cards");
    }
    for (std::size_t p = 0; p < request.Count; ++p) {
        const std::uint8_t id = packet[kCardIdsAt + p];
        if (id >= 0x80) {
            throw MalformedPacket("card id " + std::to_string(id) + " in a play");
        }
        request.CardIds[p] = id;
    }
    // The record bytes are copied as they are; nothing in them is checked here.
    for (std::size_t i = 0; i < request.WildCount; ++i) {
        for (std::size_t b = 0; b < kWildRecordSize; ++b) {
            request.WildRecords[i][b] = packet[kWildRecordsAt + kWildRecordSize * i + b];
        }
    }
    return request;
}

Packet PlayReport::Encode() const {
    Packet packet = NewPacket(kPlayReport, ActingSeatMask);
    packet[kNextSeatAt] = NextSeatMask;
    packet[kFreeLeadAt] = FreeLead ? 1 : 0;
    packet[kCountAt] = Count;
    packet[kKindAt] = Kind;
    // The span is cut to min(Count, 20), so with Count 25 twenty cards are written, filling bytes
    // 20..99, while the count byte still says 25.
    WriteCardsLittleEndian(packet, kCardsAt,
                           std::span(Cards).first(std::min<std::size_t>(Count, Cards.size())));
    return packet;
}

// FreeLead is true only for a byte of exactly 1. The count and the cards go to
// ReadCardsLittleEndian along with two text pieces for its error message.
PlayReport PlayReport::Decode(const Packet &packet) {
    PlayReport report;
    report.ActingSeatMask = packet[kSeatAt];
    report.NextSeatMask = packet[kNextSeatAt];
    // Any value other than 1, not just 0, reads as "must beat the table".
    report.FreeLead = packet[kFreeLeadAt] == 1;
    report.Count = packet[kCountAt];
    report.Kind = packet[kKindAt];
    ReadCardsLittleEndian(packet, kCardsAt, report.Count, report.Cards, "a report of", "cards");
    return report;
}

}  // namespace tw::protocol
