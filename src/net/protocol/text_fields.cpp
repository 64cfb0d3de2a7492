// Text fields of a packet.
#include "net/protocol/text_fields.h"

namespace tw::protocol {

// Splits the field into GBK characters before conversion, so a zero byte that is the second half
// of a two-byte character does not end the text; only a zero at a character start does. Example:
// width 4 with bytes 41 B0 A1 C4 gives 'A', then the pair B0 A1, then C4 alone, because its
// partner would lie at first + 4, outside the field.
std::string ReadTextField(const Packet &packet, std::size_t first, std::size_t width,
                          const platform::GbkCodec &codec) {
    CheckRange(first, width);
    const std::size_t end = first + width;
    std::string gbk;
    std::size_t p = first;
    while (p < end && packet[p] != 0) {
        if (packet[p] >= 0x80 && p + 1 < end) {
            gbk.push_back(static_cast<char>(packet[p]));
            gbk.push_back(static_cast<char>(packet[p + 1]));
            p += 2;
        } else {
            gbk.push_back(static_cast<char>(packet[p]));
            ++p;
        }
    }
    return codec.ToUtf8(gbk);
}

// Collects the raw bytes up to the first zero or the end of the field, then widens each one to
// UTF-8 in a second pass.
std::string ReadAsciiField(const Packet &packet, std::size_t first, std::size_t width) {
    CheckRange(first, width);
    std::string text;
    for (std::size_t p = first; p < first + width && packet[p] != 0; ++p) {
        text.push_back(static_cast<char>(packet[p]));
    }
    // Bytes above 0x7F stand for themselves (Latin-1 style), never as the
    // first half of a multi-byte character.
    std::string utf8;
    for (unsigned char c : text) {
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else {
            // Example: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29), so each byte above
            // 0x7F turns into two output bytes.
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

std::string ReadDoubleByteField(const Packet &packet, std::size_t first, std::size_t width,
                                const platform::GbkCodec &codec) {
    CheckRange(first, width);
    std::string gbk;
    // Only bytes at even offsets from `first` are tested for zero, so a zero second byte is copied
    // as part of its pair; with an odd width the last step copies a single byte.
    for (std::size_t p = first; p < first + width && packet[p] != 0; p += 2) {
        gbk.push_back(static_cast<char>(packet[p]));
        if (p + 1 < first + width) {
            gbk.push_back(static_cast<char>(packet[p + 1]));
        }
    }
    return codec.ToUtf8(gbk);
}

std::string ReadTextBefore(const Packet &packet, std::size_t first, std::size_t end,
                           const platform::GbkCodec &codec) {
    if (end < first) {
        throw MalformedPacket("text field ends before it starts");
    }
    // The checked range includes byte `end` itself, because a two-byte character that starts at
    // end - 1 reads it.
    CheckRange(first, end - first + 1);
    std::string gbk;
    std::size_t p = first;
    while (p < end && packet[p] != 0) {
        gbk.push_back(static_cast<char>(packet[p]));
        if (packet[p] >= 0x80) {
            gbk.push_back(static_cast<char>(packet[p + 1]));
            p += 2;
        } else {
            ++p;
        }
    }
    return codec.ToUtf8Replacing(gbk);
}

void WriteAsciiField(Packet &packet, std::size_t first, std::size_t width, std::string_view text) {
    CheckRange(first, width);
    for (std::size_t i = 0; i < text.size() && i < width; ++i) {
        packet[first + i] = static_cast<std::uint8_t>(text[i]);
    }
}

std::size_t WriteTextField(Packet &packet, std::size_t first, std::size_t width,
                           std::string_view utf8, const platform::GbkCodec &codec) {
    CheckRange(first, width);
    const std::string gbk = codec.ToGbk(utf8);
    std::size_t p = 0;
    while (p < gbk.size()) {
        const bool wide = static_cast<unsigned char>(gbk[p]) >= 0x80 && p + 1 < gbk.size();
        const std::size_t size = wide ? 2 : 1;
        // A character that would cross first + width ends the write, and nothing after it is
        // tried. Example: width 5 with GBK "AB" plus two two-byte characters writes A, B and the
        // first pair; the second pair would need bytes 4 and 5, so the loop stops and 4 is
        // returned. No terminator is written.
        if (p + size > width) {
            break;
        }
        for (std::size_t i = 0; i < size; ++i) {
            packet[first + p + i] = static_cast<std::uint8_t>(gbk[p + i]);
        }
        p += size;
    }
    return p;
}

}  // namespace tw::protocol
