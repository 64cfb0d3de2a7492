// Conversion between the program's UTF-8 strings and the GBK code page
// (code page 936) used on the wire and in the records file.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tw::platform {

// The C library cannot convert between GBK and UTF-8 (its CP936 module is
// missing). No name, chat line or record could be read or written, so the
// programs refuse to start rather than run with garbled text.
class GbkUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One converter each way between GBK and UTF-8, opened once for the life of
// its owner (the client, the table server, the load generator) and used for
// every conversion that program makes. Each conversion starts from a reset
// converter, so no result depends on the conversions before it: that is why
// they are const. One codec serves one thread.
class GbkCodec {
public:
    // Throws GbkUnavailable when either converter cannot be opened.
    GbkCodec();
    GbkCodec(const GbkCodec &) = delete;
    GbkCodec &operator=(const GbkCodec &) = delete;

    // GBK bytes -> UTF-8. A byte sequence that is not valid GBK becomes "?".
    std::string ToUtf8(std::string_view gbk) const;

    // GBK bytes -> UTF-8 as text from the wire is read: a byte of 0x80 or
    // above and the byte after it are one character, any other byte is one;
    // a character that GBK does not define shows as U+FFFD.
    std::string ToUtf8Replacing(std::string_view gbk) const;

    // UTF-8 -> GBK bytes. A character GBK cannot represent becomes "?" (one
    // byte), as the platform's ANSI conversion does.
    std::string ToGbk(std::string_view utf8) const;

private:
    struct Closer {
        void operator()(void *converter) const;
    };
    using Converter = std::unique_ptr<void, Closer>;

    Converter toUtf8_;
    Converter toGbk_;
};

// The UTF-8 text as a sequence of characters (code points), each as its own
// UTF-8 string; an invalid byte counts as one character.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t characters);

}  // namespace tw::platform
