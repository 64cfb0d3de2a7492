// GBK conversions through iconv.
#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw::platform {
namespace {

// What iconv_open returns when it cannot convert between the two.
const iconv_t kNotOpen = reinterpret_cast<iconv_t>(-1);

void *Open(const char *to, const char *from) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == kNotOpen) {
        throw GbkUnavailable(std::string("GBK text cannot be converted: iconv cannot open ") +
                             from + " -> " + to + " (" + std::strerror(errno) +
                             "); the C library's CP936 module is missing");
    }
    return converter;
}

// Back to the initial state, so that a conversion cut short by a bad
// sequence leaves nothing behind for the next one.
void Reset(iconv_t converter) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
}

// ASCII is the same bytes in UTF-8 and in GBK, and most of what the wire and
// the records file carry is ASCII: such text is copied as it is, in about a
// sixth of the time a pass through iconv takes.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// Converts character by character so that one bad sequence costs one "?"
// instead of the rest of the text. From UTF-8, the continuation bytes of a
// character that did not map go with it.
std::string Convert(iconv_t converter, std::string_view input, bool fromUtf8) {
    if (IsAscii(input)) {
        return std::string(input);
    }
    Reset(converter);
    std::string output;
    output.reserve(input.size() * 2);
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char buffer[64];
    while (inLeft > 0) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL (a cut sequence at the end): skip one byte.
            output.push_back('?');
            ++in;
            --inLeft;
            Reset(converter);
            while (fromUtf8 && inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                ++in;
                --inLeft;
            }
        }
    }
    return output;
}

}  // namespace

void GbkCodec::Closer::operator()(void *converter) const {
    iconv_close(static_cast<iconv_t>(converter));
}

GbkCodec::GbkCodec() : toUtf8_(Open("UTF-8", "CP936")), toGbk_(Open("CP936", "UTF-8")) {}

std::string GbkCodec::ToUtf8(std::string_view gbk) const {
    return Convert(static_cast<iconv_t>(toUtf8_.get()), gbk, false);
}

std::string GbkCodec::ToUtf8Replacing(std::string_view gbk) const {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    const iconv_t converter = static_cast<iconv_t>(toUtf8_.get());
    Reset(converter);
    std::string output;
    output.reserve(gbk.size() * 2);
    std::size_t p = 0;
    while (p < gbk.size()) {
        const unsigned char lead = static_cast<unsigned char>(gbk[p]);
        if (lead < 0x80) {
            output.push_back(static_cast<char>(lead));
            ++p;
            continue;
        }
        // The pair must come out as exactly one character: iconv would read
        // a lone 0x80 as the euro sign and its partner as a second one.
        const std::size_t size = p + 1 < gbk.size() ? 2 : 1;
        char *in = const_cast<char *>(gbk.data() + p);
        std::size_t inLeft = size;
        char buffer[8];
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        const std::string_view converted(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1) || inLeft != 0 || size != 2 ||
            Utf8Length(converted) != 1) {
            output.append(kReplacement);
            Reset(converter);
        } else {
            output.append(converted);
        }
        p += size;
    }
    return output;
}

std::string GbkCodec::ToGbk(std::string_view utf8) const {
    return Convert(static_cast<iconv_t>(toGbk_.get()), utf8, true);
}

std::size_t Utf8Length(std::string_view utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

std::string Utf8Left(std::string_view utf8, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (count == characters) {
                return std::string(utf8.substr(0, i));
            }
            ++count;
        }
    }
    return std::string(utf8);
}

}  // namespace tw::platform
