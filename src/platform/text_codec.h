// Conversion between the program's UTF-8 strings and the GBK code page
// (code page 936) used on the wire and in the records file.
#pragma once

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

// The UTF-8 text as a sequence of characters (code points), each as its own
// UTF-8 string; an invalid byte counts as one character.
std::size_t Utf8Length(std::string_view utf8);
std::string Utf8Left(std::string_view utf8, std::size_t characters);

}  // namespace tw::platform
