// Byte layouts of the landlord stage.
#include "net/protocol/bidding_messages.h"

#include <string>

namespace tw::protocol {
namespace {

constexpr std::size_t kBottomAt = 16;

void WriteBottom(Packet &packet, const std::array<WireCard, kBottomCards> &cards) {
    for (std::size_t c = 0; c < cards.size(); ++c) {
        WriteU32LittleEndian(packet, kBottomAt + 4 * c, cards[c]);
    }
}

std::array<WireCard, kBottomCards> ReadBottom(const Packet &packet) {
    std::array<WireCard, kBottomCards> cards{};
    for (std::size_t c = 0; c < cards.size(); ++c) {
        cards[c] = ReadCardLittleEndian(packet, kBottomAt + 4 * c);
    }
    return cards;
}

std::uint8_t CheckedPoints(std::uint8_t points) {
    if (!IsPointsValue(points)) {
        throw MalformedPacket("a bid of " + std::to_string(points) + " points");
    }
    return points;
}

}  // namespace

Packet CallStage::Encode() const {
    Packet packet = NewPacket(kCallLandlord, AskedSeatMask);
    packet[9] = ReportedSeatMask;
    packet[11] = Action;
    packet[13] = BottomCardMessage ? 1 : 0;
    packet[kSubCodeAt] = Prompt;
    if (BottomCardMessage) {
        WriteBottom(packet, BottomCards);
    }
    WriteU32BigEndian(packet, 28, BaseScore);
    return packet;
}

CallStage CallStage::Decode(const Packet &packet) {
    CallStage stage;
    stage.AskedSeatMask = packet[kSeatAt];
    stage.ReportedSeatMask = packet[9];
    stage.Action = packet[11];
    stage.BottomCardMessage = packet[13] == 1;
    stage.Prompt = packet[kSubCodeAt];
    if (stage.BottomCardMessage) {
        stage.BottomCards = ReadBottom(packet);
    }
    if (stage.Action == kCalled) {
        stage.BaseScore = ReadCardBigEndian(packet, 28);
    }
    return stage;
}

Packet PointsBidding::Encode() const {
    Packet packet = NewPacket(kPointsBid, SeatMask);
    packet[11] = Points;
    packet[kSubCodeAt] = Phase;
    if (Phase == kLandlordKnown) {
        WriteBottom(packet, BottomCards);
    }
    return packet;
}

PointsBidding PointsBidding::Decode(const Packet &packet) {
    PointsBidding bidding;
    bidding.SeatMask = packet[kSeatAt];
    bidding.Phase = packet[kSubCodeAt];
    bidding.Points = bidding.Phase == kStarts ? packet[11] : CheckedPoints(packet[11]);
    if (bidding.Phase == kLandlordKnown) {
        bidding.BottomCards = ReadBottom(packet);
    }
    return bidding;
}

Packet CallAnswer::Encode() const {
    Packet packet = NewPacket(kCallLandlord, SeatMask);
    packet[kSubCodeAt] = Called ? CallStage::kCalled : CallStage::kPassed;
    return packet;
}

CallAnswer CallAnswer::Decode(const Packet &packet) {
    const std::uint8_t answer = packet[kSubCodeAt];
    if (answer != CallStage::kCalled && answer != CallStage::kPassed) {
        throw MalformedPacket("a call answer of " + std::to_string(answer));
    }
    return {packet[kSeatAt], answer == CallStage::kCalled};
}

Packet PointsBid::Encode() const {
    Packet packet = NewPacket(kCallLandlord, SeatMask);
    packet[11] = Points;
    return packet;
}

PointsBid PointsBid::Decode(const Packet &packet) {
    if (packet[kSubCodeAt] != 0) {
        throw MalformedPacket("a points bid with sub-code " + std::to_string(packet[kSubCodeAt]));
    }
    return {packet[kSeatAt], CheckedPoints(packet[11])};
}

}  // namespace tw::protocol
