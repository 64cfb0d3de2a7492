// Byte layout of the deal.
#include "net/protocol/deal_messages.h"

#include <algorithm>
#include <string>

namespace tw::protocol {
namespace {

WireCard Checked(WireCard value, std::size_t at) {
    // Any value above 0x7FFFFFFF has the top bit set and throws, with the byte offset `at` in the
    // message.
    if (value > 0x7FFFFFFFu) {
        throw MalformedPacket("4-byte value at byte " + std::to_string(at) +
                              " has its top bit set");
    }
    return value;
}

}  // namespace

WireCard ReadCardLittleEndian(const Packet &packet, std::size_t at) {
    return Checked(ReadU32LittleEndian(packet, at), at);
}

WireCard ReadCardBigEndian(const Packet &packet, std::size_t at) {
    return Checked(ReadU32BigEndian(packet, at), at);
}

void ReadCardsLittleEndian(const Packet &packet, std::size_t at, std::size_t count,
                           std::span<WireCard> cards, std::string_view before,
                           std::string_view after) {
    // The count is checked before anything is written, so `cards` is left untouched when the
    // packet is rejected; a count of 5 into four slots reads "a deal with 5 wild cards".
    if (count > cards.size()) {
        std::string message(before);
        message.append(" ").append(std::to_string(count)).append(" ").append(after);
        throw MalformedPacket(message);
    }
    for (std::size_t i = 0; i < count; ++i) {
        cards[i] = ReadCardLittleEndian(packet, at + kWireCardSize * i);
    }
}

void WriteCardsLittleEndian(Packet &packet, std::size_t at, std::span<const WireCard> cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        WriteU32LittleEndian(packet, at + kWireCardSize * i, cards[i]);
    }
}

Packet Deal::Encode() const {
    Packet packet = NewPacket(kDeal, SeatMask);
    WriteU32BigEndian(packet, kWildCardAt, WildCard);
    WriteU32BigEndian(packet, kReservedAt, Reserved);
    WriteCardsLittleEndian(packet, kHandAt, Hand);
    packet[kWildCardCountAt] = WildCardCount;
    // At most four wild cards are written even when WildCardCount is larger, while byte 96 still
    // carries the count as given.
    WriteCardsLittleEndian(
        packet, kWildCardsAt,
        std::span(WildCards).first(std::min<std::size_t>(WildCardCount, WildCards.size())));
    return packet;
}

Deal Deal::Decode(const Packet &packet) {
    Deal deal;
    deal.SeatMask = packet[kSeatAt];
    deal.WildCard = ReadCardBigEndian(packet, kWildCardAt);
    deal.Reserved = ReadCardBigEndian(packet, kReservedAt);
    // All 17 hand cards are read from bytes 16..83, each with its top bit checked.
    for (std::size_t i = 0; i < deal.Hand.size(); ++i) {
        deal.Hand[i] = ReadCardLittleEndian(packet, kHandAt + kWireCardSize * i);
    }
    deal.WildCardCount = packet[kWildCardCountAt];
    ReadCardsLittleEndian(packet, kWildCardsAt, deal.WildCardCount, deal.WildCards, "a deal with",
                          "wild cards");
    return deal;
}

}  // namespace tw::protocol
