// Chat text: the word filter and the breaking of a line into display lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/form.h"
#include "platform/text_codec.h"

namespace tw::table {

// The text with every word of the filter list removed, the words taken in
// list order, each on the result of the one before; exact, case-sensitive.
std::string FilterChatText(std::string text);

// Columns a character takes: 1 when it is one byte in GBK, 2 otherwise.
int ColumnsOf(std::string_view character, const platform::GbkCodec &codec);

// Adds the text to the list box as display lines of about `width` columns.
// The first line runs to the character at which the width is reached; every
// later line starts with one space. A character is never split; the text
// ends at its first NUL character, and an empty text adds nothing.
void AddWrappedLines(platform::Element &list, std::string_view text, int width,
                     const platform::GbkCodec &codec);

}  // namespace tw::table
