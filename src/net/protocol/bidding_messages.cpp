// Byte layouts of the landlord stage.
#include "net/protocol/bidding_messages.h"

#include <string>

namespace tw::protocol {
namespace {

// Card c goes to byte 16 + 4c, so the three bottom cards fill bytes 16..27, just before the base
// score at 28.
void WriteBottom(Packet &packet, const std::array<WireCard, kBottomCards> &cards) {
    for (std::size_t c = 0; c < cards.size(); ++c) {
        WriteU32LittleEndian(packet, kBottomCardsAt + kWireCardSize * c, cards[c]);
    }
}

// Each card passes through ReadCardLittleEndian, so a card with its top bit set throws
// MalformedPacket instead of being returned.
std::array<WireCard, kBottomCards> ReadBottom(const Packet &packet) {
    std::array<WireCard, kBottomCards> cards{};
    for (std::size_t c = 0; c < cards.size(); ++c) {
        cards[c] = ReadCardLittleEndian(packet, kBottomCardsAt + kWireCardSize * c);
    }
    return cards;
}

// Only 0, 10, 20 and 30 pass; a byte of 15, for example, throws naming "a bid of 15 points".
std::uint8_t CheckedPoints(std::uint8_t points) {
    if (!IsPointsValue(points)) {
        throw MalformedPacket("a bid of " + std::to_string(points) + " points");
    }
    return points;
}

}  // namespace

Packet CallStage::Encode() const {
    Packet packet = NewPacket(kCallLandlord, AskedSeatMask);
    packet[kReportedSeatAt] = ReportedSeatMask;
    packet[kActionAt] = Action;
    packet[kBottomCardFlagAt] = BottomCardMessage ? 1 : 0;
    packet[kPromptAt] = Prompt;
    // The bottom cards are written only when the flag is set. The base score is always written
    // big-endian, as 0 unless it was set.
    if (BottomCardMessage) {
        WriteBottom(packet, BottomCards);
    }
    WriteU32BigEndian(packet, kBaseScoreAt, BaseScore);
    return packet;
}

CallStage CallStage::Decode(const Packet &packet) {
    CallStage stage;
    stage.AskedSeatMask = packet[kSeatAt];
    stage.ReportedSeatMask = packet[kReportedSeatAt];
    stage.Action = packet[kActionAt];
    // Only a flag byte of exactly 1 counts as a bottom-card message; any other value reads as
    // false and leaves BottomCards zeroed.
    stage.BottomCardMessage = packet[kBottomCardFlagAt] == 1;
    stage.Prompt = packet[kPromptAt];
    if (stage.BottomCardMessage) {
        stage.BottomCards = ReadBottom(packet);
    }
    // The base score is read only for a call report (Action 16) and otherwise stays 0. Its top bit
    // must be clear or decoding throws.
    if (stage.Action == kCalled) {
        stage.BaseScore = ReadCardBigEndian(packet, kBaseScoreAt);
    }
    return stage;
}

Packet PointsBidding::Encode() const {
    Packet packet = NewPacket(kPointsBid, SeatMask);
    packet[kPointsAt] = Points;
    packet[kPhaseAt] = Phase;
    if (Phase == kLandlordKnown) {
        WriteBottom(packet, BottomCards);
    }
    return packet;
}

PointsBidding PointsBidding::Decode(const Packet &packet) {
    PointsBidding bidding;
    bidding.SeatMask = packet[kSeatAt];
    bidding.Phase = packet[kPhaseAt];
    // Phase 2 carries no bid, so its byte is kept unchecked. In phases 0 and 1, a byte such as 25
    // throws MalformedPacket.
    bidding.Points =
        bidding.Phase == kStarts ? packet[kPointsAt] : CheckedPoints(packet[kPointsAt]);
    if (bidding.Phase == kLandlordKnown) {
        bidding.BottomCards = ReadBottom(packet);
    }
    return bidding;
}

Packet CallAnswer::Encode() const {
    Packet packet = NewPacket(kCallLandlord, SeatMask);
    // The answer byte is 16 for a call and 1 for a pass, the same values CallStage uses for a
    // reported action.
    packet[kAnswerAt] = Called ? CallStage::kCalled : CallStage::kPassed;
    return packet;
}

CallAnswer CallAnswer::Decode(const Packet &packet) {
    const std::uint8_t answer = packet[kAnswerAt];
    // Decoding is strict: only 16 or 1 yields a CallAnswer.
    if (answer != CallStage::kCalled && answer != CallStage::kPassed) {
        throw MalformedPacket("a call answer of " + std::to_string(answer));
    }
    return {packet[kSeatAt], answer == CallStage::kCalled};
}

Packet PointsBid::Encode() const {
    Packet packet = NewPacket(kCallLandlord, SeatMask);
    packet[kPointsAt] = Points;
    return packet;
}

PointsBid PointsBid::Decode(const Packet &packet) {
    // A non-zero byte 15 marks a call answer, so it is rejected here before the points are
    // checked.
    if (packet[kSubCodeAt] != 0) {
        throw MalformedPacket("a points bid with sub-code " + std::to_string(packet[kSubCodeAt]));
    }
    return {packet[kSeatAt], CheckedPoints(packet[kPointsAt])};
}

}  // namespace tw::protocol
