// The GBK codec: texts both ways, what does not map, and one codec used for
// many conversions in a row.
#include "platform/text_codec.h"

#include <gtest/gtest.h>

#include <string>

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
         "1"},                         // mixed with ASCII
        {"\xE2\x82\xAC", "\x80"},      // the euro sign
        {"\xEF\xBC\x8C", "\xA3\xAC"},  // a full-width comma
    };
    const GbkCodec codec;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(codec.ToGbk(c.utf8), c.gbk);
        EXPECT_EQ(codec.ToUtf8(c.gbk), c.utf8);
    }
}

TEST(TextCodecTest, ReplacesWhatDoesNotMap) {
    const GbkCodec codec;
    // A character GBK lacks becomes one "?", its continuation bytes with it.
    EXPECT_EQ(codec.ToGbk("x\xF0\x9F\x82\xA1y"), "x?y");
    EXPECT_EQ(codec.ToGbk("\xEF\xBF\xBD"), "?");
    // GBK that is not valid: a byte that starts no character, a character cut
    // at the end.
    EXPECT_EQ(codec.ToUtf8("a\xFF"
                           "b"),
              "a?b");
    EXPECT_EQ(codec.ToUtf8("a\xD6"), "a?");
    // On the wire a lone high byte is one U+FFFD, ASCII untouched.
    EXPECT_EQ(codec.ToUtf8Replacing("ab\x80"), "ab\xEF\xBF\xBD");
    EXPECT_EQ(codec.ToUtf8Replacing("\xD6\xD0 ok"), "\xE4\xB8\xAD ok");
    EXPECT_EQ(codec.ToUtf8Replacing("plain 7-bit text"), "plain 7-bit text");
}

TEST(TextCodecTest, EveryConversionStartsAfresh) {
    // One codec over and over, bad and cut sequences between good ones: each
    // text comes out as it does on its own, whatever came before it.
    enum class Way { ToGbk, ToUtf8, ToUtf8Replacing };
    struct Step {
        Way way;
        std::string in;
        std::string out;
    };
    const Step steps[] = {
        {Way::ToGbk, "\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},
        {Way::ToGbk, "\xE4\xB8", "?"},  // a character cut short
        {Way::ToGbk,
         "\xAD"
         "1",
         "?1"},
        {Way::ToGbk, "a\xE4\xB8\xAD", "a\xD6\xD0"},
        {Way::ToUtf8, "\xD6", "?"},  // cut: its partner comes in the next text
        {Way::ToUtf8, "\xD0", "?"},
        {Way::ToUtf8, "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
        {Way::ToUtf8Replacing, "\x81\x7F \xD6", "\xEF\xBF\xBD \xEF\xBF\xBD"},
        {Way::ToUtf8Replacing, "\xD0\xCE ok", "\xE5\xBD\xA2 ok"},
        {Way::ToUtf8, "\x80", "\xE2\x82\xAC"},
        {Way::ToGbk, "x\xF0\x9F\x82\xA1y", "x?y"},
        {Way::ToGbk, "\xE2\x82\xAC", "\x80"},
    };
    const GbkCodec codec;
    auto convert = [&codec](const Step &step) {
        switch (step.way) {
            case Way::ToGbk:
                return codec.ToGbk(step.in);
            case Way::ToUtf8:
                return codec.ToUtf8(step.in);
            case Way::ToUtf8Replacing:
                return codec.ToUtf8Replacing(step.in);
        }
        return std::string();
    };
    for (int round = 0; round < 3; ++round) {
        for (const Step &step : steps) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", " << step.in);
            EXPECT_EQ(convert(step), step.out);
        }
    }
}

}  // namespace
}  // namespace tw::platform
