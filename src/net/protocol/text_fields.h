// Fixed-width, zero-terminated text fields of a packet (GBK on the wire,
// UTF-8 in the program).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/protocol/packet.h"
#include "platform/text_codec.h"

namespace tw::protocol {

// The GBK fields read and write their text through the program's codec.

// A GBK field: bytes of 0x80 and above start a two-byte character unless
// they stand in the last position of the field.
std::string ReadTextField(const Packet &packet, std::size_t first, std::size_t width,
                          const platform::GbkCodec &codec);

// A field of single-byte characters.
std::string ReadAsciiField(const Packet &packet, std::size_t first, std::size_t width);

// A field of double-byte characters only: read in steps of two.
std::string ReadDoubleByteField(const Packet &packet, std::size_t first, std::size_t width,
                                const platform::GbkCodec &codec);

// A GBK text from `first` while the position is below `end`; a double-byte
// character that starts at end - 1 takes byte `end` as its second byte; a
// character that is not GBK reads as U+FFFD.
std::string ReadTextBefore(const Packet &packet, std::size_t first, std::size_t end,
                           const platform::GbkCodec &codec);

// Writes the bytes of a single-byte text from `first`, at most `width` of
// them; the rest of the field stays as it was.
void WriteAsciiField(Packet &packet, std::size_t first, std::size_t width, std::string_view text);

// Writes UTF-8 text as GBK from `first`, never splitting a character and
// never writing past first + width. Returns the number of bytes written.
std::size_t WriteTextField(Packet &packet, std::size_t first, std::size_t width,
                           std::string_view utf8, const platform::GbkCodec &codec);

}  // namespace tw::protocol
