// Byte layout of the chat line.
#include "net/protocol/chat_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {

Packet ChatLine::Encode() const {
    Packet packet = NewPacket(kChat, SeatMask);
    WriteTextField(packet, kTextAt, kTextEnd - kTextAt, Text);
    return packet;
}

ChatLine ChatLine::Decode(const Packet &packet) {
    return {packet[kSeatAt], ReadTextBefore(packet, kTextAt, kTextEnd)};
}

}  // namespace tw::protocol
