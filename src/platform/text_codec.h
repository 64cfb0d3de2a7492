// Conversion between the program's UTF-8 strings and the GBK code page
// (code page 936) used on the wire and in the records file.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw::platform {

// GBK bytes -> UTF-8. A byte sequence that is not valid GBK becomes "?".
std::string GbkToUtf8(std::string_view gbk);

// GBK bytes -> UTF-8 as text from the wire is read: a byte of 0x80 or above
// and the byte after it are one character, any other byte is one; a
// character that GBK does not define shows as U+FFFD.
std::string GbkToUtf8Replacing(std::string_view gbk);

// UTF-8 -> GBK bytes. A character GBK cannot represent becomes "?" (one
// byte), as the platform's ANSI conversion does.
std::string Utf8ToGbk(std::string_view utf8);
// Each text in place, as Utf8ToGbk converts it; one converter serves them all.
void Utf8ToGbkEach(std::span<std::string *const> texts);

// Keeps the C library's GBK module loaded while it lives. The first
// conversion would otherwise load it (a shared library, up to a millisecond,
// on whichever Packet brings the first name), and the library unloads it
// again soon after its last converter closes.
class GbkModuleHeld {
public:
    GbkModuleHeld();
    ~GbkModuleHeld();
    GbkModuleHeld(const GbkModuleHeld &) = delete;
    GbkModuleHeld &operator=(const GbkModuleHeld &) = delete;

private:
    void *toUtf8_;
    void *fromUtf8_;
};

// The UTF-8 text as a sequence of characters (code points), each as its own
// UTF-8 string; an invalid byte counts as one character.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t characters);

}  // namespace tw::platform
