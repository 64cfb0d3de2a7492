// The GBK conversions: ASCII comes through as it is in both directions, and
// text with other characters still goes through the converter.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tw::platform {
namespace {

TEST(TextCodecTest, ConvertsBothWays) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"", ""},
        {"Points=120", "Points=120"},
        {std::string("\x01\t\x7F ~", 5), std::string("\x01\t\x7F ~", 5)},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},  // two CJK characters
        {"a\xE4\xB8\xAD"
         "1",
         "a\xD6\xD0"
         "1"},                     // mixed with ASCII
        {"\xE2\x82\xAC", "\x80"},  // the euro sign
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
        EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
    }
}

TEST(TextCodecTest, ReplacesWhatDoesNotMap) {
    // A character GBK lacks becomes one "?" ...
    EXPECT_EQ(Utf8ToGbk("x\xF0\x9F\x82\xA1y"), "x?y");
    // ... and on the wire a lone high byte is one U+FFFD, ASCII untouched.
    EXPECT_EQ(GbkToUtf8Replacing("ab\x80"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(GbkToUtf8Replacing("\xD6\xD0 ok"), "\xE4\xB8\xAD ok");
    EXPECT_EQ(GbkToUtf8Replacing("plain 7-bit text"), "plain 7-bit text");
}

TEST(TextCodecTest, ConvertsManyAsOneByOne) {
    // ASCII, CJK, a character GBK lacks in the middle, the euro sign: each
    // comes out as its own conversion makes it, whatever came before it.
    std::vector<std::string> texts = {"Count0", "\xE4\xB8\xAD\xE6\x96\x87", "x\xF0\x9F\x82\xA1y",
                                      "",       "\xE2\x82\xAC 5",           "a\xE4\xB8\xAD"};
    std::vector<std::string> expected;
    std::vector<std::string *> each;
    for (std::string &text : texts) {
        expected.push_back(Utf8ToGbk(text));
        each.push_back(&text);
    }
    Utf8ToGbkEach(each);
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(texts[1], "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(texts[2], "x?y");
}

}  // namespace
}  // namespace tw::platform
