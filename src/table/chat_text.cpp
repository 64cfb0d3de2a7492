// Chat text: the word filter and the breaking of a line into display lines.
#include "table/chat_text.h"

#include <array>
#include <cstddef>
#include <vector>

#include "platform/text_codec.h"

namespace tw::table {
namespace {

// Removed from every player's line, in this order (a longer word before a
// shorter one it contains). The first five places are kept for names that
// the operator of a server wants kept off the table; empty places do nothing.
constexpr std::array<std::string_view, 15> kFilteredWords = {
    "",         "",     "",   "",     "",     "他妈的", "她妈的", "它妈的",
    "婊子养的", "婊子", "淫", "色情", "黄色", "shit",   "fuck",
};

// The text as its characters, each as its own UTF-8 bytes.
std::vector<std::string_view> CharactersOf(std::string_view text) {
    std::vector<std::string_view> characters;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            characters.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return characters;
}

std::string Joined(const std::vector<std::string_view> &characters, std::size_t first,
                   std::size_t end) {
    std::string line;
    for (std::size_t k = first; k < end; ++k) {
        line.append(characters[k]);
    }
    return line;
}

}  // namespace

std::string FilterChatText(std::string text) {
    for (std::string_view word : kFilteredWords) {
        if (word.empty()) {
            continue;
        }
        // Both are valid UTF-8, so a match always starts at a character.
        std::string kept;
        std::size_t from = 0;
        for (std::size_t at = text.find(word); at != std::string::npos;
             at = text.find(word, from)) {
            kept.append(text, from, at - from);
            from = at + word.size();
        }
        kept.append(text, from);
        text = std::move(kept);
    }
    return text;
}

int ColumnsOf(std::string_view character, const platform::GbkCodec &codec) {
    if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) {
        return 1;
    }
    // A character GBK lacks goes out as "?", one byte.
    return codec.ToGbk(character).size() == 1 ? 1 : 2;
}

void AddWrappedLines(platform::Element &list, std::string_view text, int width,
                     const platform::GbkCodec &codec) {
    text = text.substr(0, text.find('\0'));
    const std::vector<std::string_view> characters = CharactersOf(text);
    const std::size_t n = characters.size();
    // i and s count characters from 1, as the breaking rule is written.
    std::size_t s = 1;
    int w = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        bool counted = false;  // character i already went out on the first line
        if (i == n || w >= width) {
            if (s == 1) {
                // The first line takes the character at which it ends along.
                list.Lines.push_back(Joined(characters, 0, i));
                s = i + 1;
                counted = true;
            } else if (i == n) {
                list.Lines.push_back(" " + Joined(characters, s - 1, n));
                s = i;
            } else {
                list.Lines.push_back(" " + Joined(characters, s - 1, i - 1));
                s = i;
            }
            w = 0;
        }
        if (!counted) {
            w += ColumnsOf(characters[i - 1], codec);
        }
    }
}

}  // namespace tw::table
