// GBK conversions through iconv.
#include "platform/text_codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace tw::platform {
namespace {

struct IconvCloser {
    void operator()(void *handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

// ASCII is the same bytes in UTF-8 and in GBK. Most of what the wire and
// the records file carry is ASCII, and opening a converter costs more than
// the text: such text is copied as it is.
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// Converts character by character so that one bad sequence costs one "?"
// instead of the rest of the text; raw is an open converter from `from`.
std::string ConvertWith(iconv_t raw, const char *from, std::string_view input) {
    std::string output;
    output.reserve(input.size() * 2);
    char *in = const_cast<char *>(input.data());
    std::size_t inLeft = input.size();
    char buffer[64];
    while (inLeft > 0) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(raw, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                continue;
            }
            // EILSEQ or EINVAL (a cut sequence at the end): skip one byte.
            output.push_back('?');
            ++in;
            --inLeft;
            iconv(raw, nullptr, nullptr, nullptr, nullptr);
            if (std::string_view(from) == "UTF-8") {
                // Skip the continuation bytes of the character that did not map.
                while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80) {
                    ++in;
                    --inLeft;
                }
            }
        }
    }
    return output;
}

std::string Convert(const char *to, const char *from, std::string_view input) {
    if (IsAscii(input)) {
        return std::string(input);
    }
    iconv_t raw = iconv_open(to, from);
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        return std::string(input);
    }
    std::unique_ptr<void, IconvCloser> handle(raw);
    return ConvertWith(raw, from, input);
}

}  // namespace

std::string GbkToUtf8(std::string_view gbk) {
    return Convert("UTF-8", "CP936", gbk);
}

std::string GbkToUtf8Replacing(std::string_view gbk) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    if (IsAscii(gbk)) {
        return std::string(gbk);
    }
    iconv_t raw = iconv_open("UTF-8", "CP936");
    if (raw == reinterpret_cast<iconv_t>(-1)) {
        return GbkToUtf8(gbk);
    }
    std::unique_ptr<void, IconvCloser> handle(raw);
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
        const std::size_t result = iconv(raw, &in, &inLeft, &out, &outLeft);
        const std::string_view converted(buffer, static_cast<std::size_t>(out - buffer));
        if (result == static_cast<std::size_t>(-1) || inLeft != 0 || size != 2 ||
            Utf8Length(converted) != 1) {
            output.append(kReplacement);
            iconv(raw, nullptr, nullptr, nullptr, nullptr);
        } else {
            output.append(converted);
        }
        p += size;
    }
    return output;
}

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert("CP936", "UTF-8", utf8);
}

void Utf8ToGbkEach(std::span<std::string *const> texts) {
    std::unique_ptr<void, IconvCloser> handle;
    for (std::string *text : texts) {
        if (IsAscii(*text)) {
            continue;
        }
        if (!handle) {
            iconv_t raw = iconv_open("CP936", "UTF-8");
            if (raw == reinterpret_cast<iconv_t>(-1)) {
                return;  // as Utf8ToGbk: the texts stay as they are
            }
            handle.reset(raw);
        } else {
            // A fresh start, as a converter opened for this text would make.
            iconv(static_cast<iconv_t>(handle.get()), nullptr, nullptr, nullptr, nullptr);
        }
        *text = ConvertWith(static_cast<iconv_t>(handle.get()), "UTF-8", *text);
    }
}

GbkModuleHeld::GbkModuleHeld()
    : toUtf8_(iconv_open("UTF-8", "CP936")), fromUtf8_(iconv_open("CP936", "UTF-8")) {}

GbkModuleHeld::~GbkModuleHeld() {
    for (void *handle : {toUtf8_, fromUtf8_}) {
        if (static_cast<iconv_t>(handle) != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(static_cast<iconv_t>(handle));
        }
    }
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
