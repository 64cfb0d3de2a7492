// Byte layout of the chat line.
#include "net/protocol/chat_messages.h"

#include "net/protocol/text_fields.h"
#include "platform/text_codec.h"

namespace tw::protocol {

Packet ChatLine::Encode() const {
    Packet packet = NewPacket(kChat, SeatMask);
    WriteTextField(packet, kTextAt, kTextEnd - kTextAt, Text);
    return packet;
}

ChatLine ChatLine::Decode(const Packet &packet) {
    std::string gbk;
    std::size_t p = kTextAt;
    while (p < kTextEnd && packet[p] != 0) {
        gbk.push_back(static_cast<char>(packet[p]));
        if (packet[p] >= 0x80) {
            gbk.push_back(static_cast<char>(packet[p + 1]));
            p += 2;
        } else {
            ++p;
        }
    }
    return {packet[kSeatAt], platform::GbkToUtf8(gbk)};
}

}  // namespace tw::protocol
