// Byte layout of the chat line.
#include "net/protocol/chat_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {

Packet ChatLine::Encode(const platform::GbkCodec &codec) const {
    Packet packet = NewPacket(kChat, SeatMask);
    // The field is kTextEnd - kTextAt = 200 bytes. WriteTextField converts the UTF-8 text to GBK
    // into it.
    WriteTextField(packet, kTextAt, kTextEnd - kTextAt, Text, codec);
    return packet;
}

ChatLine ChatLine::Decode(const Packet &packet, const platform::GbkCodec &codec) {
    // The text is read from byte 16 up to a 0 byte or byte 216 and converted back to UTF-8.
    return {packet[kSeatAt], ReadTextBefore(packet, kTextAt, kTextEnd, codec)};
}

}  // namespace tw::protocol
