// Chat lines (MsgType 19 both ways).
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/packet.h"
#include "platform/text_codec.h"

namespace tw::protocol {

// MsgType 19.
//   6         client -> server: the sender's seat mask; server -> client: the
//             speaker's seat mask, 0 for a system line without a speaker
//   16..215   the text in GBK, ended by a 0 byte or by position 216; a
//             double-byte character that starts at 215 takes byte 216 along
// Text is UTF-8 in the struct, GBK on the wire through the codec; Encode cuts
// it at 200 bytes of GBK without splitting a character.
struct ChatLine {
    static constexpr std::size_t kTextAt = 16;
    static constexpr std::size_t kTextEnd = 216;

    std::uint8_t SeatMask = 0;
    std::string Text;

    Packet Encode(const platform::GbkCodec &codec) const;
    static ChatLine Decode(const Packet &packet, const platform::GbkCodec &codec);
};

}  // namespace tw::protocol
