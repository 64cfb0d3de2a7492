// Chat at the table: the input line with its rate limit, the lines that
// arrive (history, ticker, blink), the word filter, the line breaking and
// the history window.
#include "table/chat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/texts.h"
#include "client_fixture.h"
#include "net/protocol/chat_messages.h"
#include "table/chat_text.h"

namespace tw::table {
namespace {

using platform::Element;

// Concatenates piece count times; a count of 0 or less gives an empty string.
std::string Repeat(const std::string &piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += piece;
    }
    return text;
}

TEST(ChatTextTest, LinesBreakAtTheWidthAndNeverInsideACharacter) {
    struct Row {
        const char *name;
        std::string text;
        std::vector<std::string> lines;
    };
    // The NUL row passes an explicit length so the byte reaches the function, which stops there.
    // In the several-lines row, 150 columns split as 45 + 44 + 44 + 17.
    const std::vector<Row> rows = {
        {"empty", "", {}},
        {"short", "你好 hi", {"你好 hi"}},
        {"ends at a NUL", std::string("abc\0def", 7), {"abc"}},
        {"60 single-byte columns", Repeat("a", 60), {Repeat("a", 45), " " + Repeat("a", 15)}},
        // The first line takes the character at which 44 columns are
        // reached: 23 double-byte characters, 46 columns.
        {"double-byte", Repeat("中", 30), {Repeat("中", 23), " " + Repeat("中", 7)}},
        {"odd column before double-byte",
         "a" + Repeat("中", 30),
         {"a" + Repeat("中", 23), " " + Repeat("中", 7)}},
        // Every continuation line holds 44 columns after its blank; the
        // character that ended the first line is not counted again.
        {"several lines",
         Repeat("b", 150),
         {Repeat("b", 45), " " + Repeat("b", 44), " " + Repeat("b", 44), " " + Repeat("b", 17)}},
        {"double-byte on a continuation line",
         Repeat("a", 45) + Repeat("中", 30),
         {Repeat("a", 45), " " + Repeat("中", 22), " " + Repeat("中", 8)}},
    };
    const platform::GbkCodec codec;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Element list;
        // A line already in the list must stay in front, because wrapped text is appended rather
        // than replacing it.
        list.Lines = {"kept"};
        AddWrappedLines(list, row.text, 44, codec);
        std::vector<std::string> expected = {"kept"};
        expected.insert(expected.end(), row.lines.begin(), row.lines.end());
        EXPECT_EQ(list.Lines, expected);
    }
}

TEST(ChatTextTest, ColumnsFollowTheGbkWidth) {
    const platform::GbkCodec codec;
    // A column is one GBK byte: ASCII takes one, while Chinese characters and the full-width comma
    // take two.
    EXPECT_EQ(ColumnsOf("a", codec), 1);
    EXPECT_EQ(ColumnsOf("中", codec), 2);
    EXPECT_EQ(ColumnsOf("，", codec), 2);
    EXPECT_EQ(ColumnsOf("\xEF\xBF\xBD", codec), 1);  // U+FFFD: GBK lacks it, one "?"
}

TEST(ChatTextTest, FilterRemovesTheListedWordsInListOrder) {
    struct Row {
        const char *text;
        const char *filtered;
    };
    // Removal of the English words is case-sensitive and leaves the spaces around them, so three
    // words with two spaces between reduce to those two spaces. Markup is plain text to the
    // filter.
    const Row rows[] = {
        {"他妈的你好她妈的", "你好"},
        // The longer word goes first and whole.
        {"婊子养的", ""},
        {"a婊子b", "ab"},
        // 色情 goes before 黄色: 黄色情 keeps 黄.
        {"黄色情", "黄"},
        {"淫淫 shit fuck", "  "},
        {"Shit FUCK sHit", "Shit FUCK sHit"},
        {"<b>hi</b>", "<b>hi</b>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(FilterChatText(row.text), row.filtered);
    }
}

// Logs a client in and seats two other players. The first nickname holds a word the filter
// removes, which shows how speaker names are filtered too.
class ChatTest : public testing::ClientFixture {
protected:
    void SetUp() override {
        ClientFixture::SetUp();
        StartAndLogIn();
        // Marks the client's own seat. A line whose mask contains this bit shows with the own-line
        // prefix, as the 0x11 row shows.
        client->game.seats.Hands[0].SeatBit = kOwnSeat;
        client->game.seats.Players[1] = {.Nickname = "淫虫", .Title = "新手"};
        client->game.seats.Players[2] = {.Nickname = "Bo", .Title = "高手"};
    }

    platform::Form &Main() { return client->forms.MainForm; }
    Element &Input() { return Main()("Chat"); }
    Element &History() { return client->forms.Talk("Text1"); }
    std::vector<std::string> Ticker() {
        std::vector<std::string> lines;
        for (int i = 0; i < 2; ++i) {
            // The ticker is two lists that each show only their first line. An empty list reads as
            // an empty string.
            const Element &list = Main()("Sysmsg", i);
            lines.push_back(list.Lines.empty() ? "" : list.Lines.front());
        }
        return lines;
    }

    // A key typed into the input line.
    void Key(int keyAscii) {
        // Focus is given only for this one key, so Return reaches the input line's handler. It is
        // then taken back so a later key press goes to the table, which the spectator test relies
        // on.
        Main().KeyFocus = &Input();
        Main().Events.KeyPress(keyAscii);
        Main().KeyFocus = nullptr;
    }
    void Enter(const std::string &text) {
        Input().Caption = text;
        Key(platform::key::Return);
    }

    void Receive(std::uint8_t seatMask, const std::string &text) {
        // Encoded with the server's own codec, then two ticks pass before the test looks at the
        // table.
        Deliver(protocol::ChatLine{seatMask, text}.Encode(serverGbk));
        Ticks(2);
    }
    void ReceiveBytes(const protocol::Packet &packet) {
        Deliver(packet);
        Ticks(2);
    }

    // The chat Packets that reached the server's end of the socket.
    std::vector<protocol::Packet> SentChat() {
        // Lets two ticks pass first, so packets the client queued reach the server's end.
        Ticks(2);
        return SentPacketsOf(protocol::kChat);
    }
    std::vector<std::string> SentTexts() {
        std::vector<std::string> texts;
        for (const protocol::Packet &packet : SentChat()) {
            // Every line sent must carry the client's own seat in its seat byte.
            EXPECT_EQ(packet[protocol::kSeatAt], kOwnSeat);
            texts.push_back(protocol::ChatLine::Decode(packet, serverGbk).Text);
        }
        return texts;
    }

    // The chat button is the second tool button. Its normal and lit pictures are entries 2 and 3
    // of ToolButtonIds.
    int ChatButtonPicture() { return Main()("AnNiu", 1).Picture; }
    int ToolPicture(int index) {
        return client->table.Pictures.ToolButtonIds[static_cast<std::size_t>(index)];
    }

    static constexpr std::uint8_t kOwnSeat = 1;  // seat 2 is ViewPos 1, seat 4 ViewPos 2

    // The server's side of the wire has GBK converters of its own.
    platform::GbkCodec serverGbk;
};

TEST_F(ChatTest, LinesShowWithTheirSpeakerFilteredInHistoryAndTicker) {
    struct Row {
        const char *name;
        std::uint8_t seatMask;
        std::string text;
        std::string shown;
    };
    // Mask 0x11 contains the own bit and gets the own prefix. Masks 2 and 4 name the SetUp players
    // as [title]nickname, and 0x20 shows bare and unfiltered. Player text passes the filter, so a
    // line of only filtered words ends at the prefix.
    const std::vector<Row> rows = {
        {"own line", 0x11, "hello 你好", "你说道： hello 你好"},
        {"only filtered words", kOwnSeat, "他妈的shit", "你说道： "},
        {"nickname with a filtered word", 2, "hi", "[新手]虫说道： hi"},
        {"capital English passes", 4, "SHIT", "[高手]Bo说道： SHIT"},
        {"markup stays literal", 4, "<b>hi</b>", "[高手]Bo说道： <b>hi</b>"},
        {"system line unfiltered", 0x20, "他妈的 <i>", "他妈的 <i>"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Receive(row.seatMask, row.text);
        ASSERT_FALSE(History().Lines.empty());
        EXPECT_EQ(History().Lines.back(), row.shown);
        // The history scrolls so its last line is at the top.
        EXPECT_EQ(History().TopIndex, static_cast<int>(History().Lines.size()) - 1);
        EXPECT_EQ(Ticker()[1], row.shown);
    }
}

TEST_F(ChatTest, TheTickerKeepsTheLastTwoLinesAndCutsAPlayersLine) {
    Main()("Sysmsg", 0).Lines.clear();
    Main()("Sysmsg", 1).Lines.clear();
    Receive(0, "one");
    // The newest line goes to the second ticker list and the older one moves to the first; a third
    // line pushes the oldest out.
    EXPECT_EQ(Ticker(), (std::vector<std::string>{"one", ""}));
    Receive(0, "two");
    EXPECT_EQ(Ticker(), (std::vector<std::string>{"one", "two"}));
    Receive(0, "three");
    EXPECT_EQ(Ticker(), (std::vector<std::string>{"two", "three"}));

    // A player's line goes on the ticker cut to 45 characters; a system
    // line goes whole. Both are wrapped whole in the history.
    History().Lines.clear();
    Receive(kOwnSeat, Repeat("a", 60));
    EXPECT_EQ(Ticker()[1], texts::kYouSay + Repeat("a", 40));
    Receive(0, Repeat("s", 60));
    EXPECT_EQ(Ticker()[1], Repeat("s", 60));
    // The own prefix is four double-byte characters and a blank, 9 columns. So 36 a's reach 45
    // columns and the other 24 wrap; the system line splits 45 + 15.
    const std::vector<std::string> history = {"你说道： " + Repeat("a", 36), " " + Repeat("a", 24),
                                              Repeat("s", 45), " " + Repeat("s", 15)};
    EXPECT_EQ(History().Lines, history);
}

TEST_F(ChatTest, TheWholeTextFieldIsReadAndBytesThatAreNotGbkShowAReplacement) {
    // 100 double-byte characters fill bytes 16..215; byte 216 is not read.
    protocol::Packet full = protocol::NewPacket(protocol::kChat, 0);
    for (std::size_t at = 16; at < 216; at += 2) {
        full[at] = 0xD6;
        full[at + 1] = 0xD0;
    }
    // A marker just past the text field, which must not show up anywhere.
    full[216] = 'z';
    History().Lines.clear();
    ReceiveBytes(full);
    // The 100 characters wrap as 23 + 22 + 22 + 22 + 11.
    EXPECT_EQ(History().Lines, (std::vector<std::string>{
                                   Repeat("中", 23), " " + Repeat("中", 22), " " + Repeat("中", 22),
                                   " " + Repeat("中", 22), " " + Repeat("中", 11)}));

    // A lead byte at 215 takes its trail byte at 216 and no more.
    protocol::Packet edge = protocol::NewPacket(protocol::kChat, 0);
    std::fill(edge.begin() + 16, edge.begin() + 215, 'a');
    edge[215] = 0xD6;
    edge[216] = 0xD0;
    edge[217] = 'z';
    ReceiveBytes(edge);
    // The z at 217 is left out, while the pair split across 215 and 216 still decodes.
    EXPECT_EQ(Ticker()[1], Repeat("a", 199) + "中");

    protocol::Packet bad = protocol::NewPacket(protocol::kChat, 0);
    const unsigned char bytes[] = {'o', 'k', 0xFF, 'a', 0xD6, 0x20, 0x80, 0x41, 0xD6, 0xD0};
    std::copy(std::begin(bytes), std::end(bytes), bad.begin() + 16);
    ReceiveBytes(bad);
    // Each bad pair yields one replacement, so the six bytes after ok become three U+FFFD
    // characters, and the final valid pair still decodes.
    EXPECT_EQ(Ticker()[1], "ok\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD中");
}

TEST_F(ChatTest, EnterSendsOneLinePerPauseAndTheSendButtonIsNotLimited) {
    Enter("first 一");
    EXPECT_EQ(Input().Caption, "");
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"first 一"}));
    // The sender's own line waits for the server's echo.
    EXPECT_TRUE(History().Lines.empty());

    // SentTexts has already let 0.1 s pass, which is how this lands 0.5 s after the first line.
    Seconds(0.4);  // 0.5 s after the first line
    Enter("second");
    // A line refused for speed leaves the notice in the history, scrolled to it, and still empties
    // the input.
    EXPECT_EQ(History().Lines, (std::vector<std::string>{texts::kSendingTooFast}));
    EXPECT_EQ(History().TopIndex, 0);
    EXPECT_EQ(Input().Caption, "");
    Input().Caption = "by button";
    // The send button skips the pause check.
    SendChatButton_Click(*client);
    EXPECT_EQ(Input().Caption, "");
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"by button"}));

    // An empty line during the pause shows no notice.
    Enter("");
    EXPECT_EQ(History().Lines.size(), 1u);

    Seconds(0.1);  // 0.7 s
    // Still inside the pause, so a second notice is added.
    Enter("still");
    EXPECT_EQ(History().Lines.size(), 2u);
    Seconds(0.1);  // 0.8 s: the pause is over
    Enter("third");
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"third"}));

    // Enter on an empty line starts the pause but sends nothing.
    Seconds(1);
    Enter("");
    EXPECT_TRUE(SentChat().empty());
    // The empty Enter counted as a line, so this one is refused.
    Enter("too soon");
    EXPECT_EQ(History().Lines.back(), texts::kSendingTooFast);
    EXPECT_TRUE(SentChat().empty());
}

TEST_F(ChatTest, EnterOutsideTheInputLineOrBySpectatorsSendsNothing) {
    Input().Caption = "hello";
    Main().Events.KeyPress(platform::key::Return);  // the table has the focus
    EXPECT_EQ(Input().Caption, "hello");

    // A spectator's Return with focus on the input does nothing, yet the send button still sends
    // for them.
    client->net.Command.Spectator = true;
    Key(platform::key::Return);
    EXPECT_EQ(Input().Caption, "hello");
    EXPECT_TRUE(SentChat().empty());
    SendChatButton_Click(*client);
    EXPECT_EQ(SentTexts(), (std::vector<std::string>{"hello"}));
}

TEST_F(ChatTest, AnyKeyEmptiesAHistoryOfMoreThanAHundredEntries) {
    // Exactly 100 entries survive a key. A 101st makes the next key clear the history and reset
    // the scroll.
    History().Lines.assign(100, "line");
    Key('a');
    EXPECT_EQ(History().Lines.size(), 100u);
    History().Lines.push_back("line");
    History().TopIndex = 100;
    Key('a');
    EXPECT_TRUE(History().Lines.empty());
    EXPECT_EQ(History().TopIndex, 0);
}

TEST_F(ChatTest, AHundredDoubleByteCharactersFillTheTextField) {
    // 101 characters are typed and only 100 fit: bytes 16..215 hold them and byte 216 stays zero.
    Enter(Repeat("中", 101));
    const auto packets = SentChat();
    ASSERT_EQ(packets.size(), 1u);
    for (std::size_t at = 16; at < 216; at += 2) {
        ASSERT_EQ(packets[0][at], 0xD6) << at;
        ASSERT_EQ(packets[0][at + 1], 0xD0) << at;
    }
    EXPECT_EQ(packets[0][216], 0);
    // Mixed widths are cut at 100 characters, never inside one.
    Seconds(1);
    Enter("a" + Repeat("中", 100));
    const auto mixed = SentChat();
    ASSERT_EQ(mixed.size(), 1u);
    // a plus 99 characters uses bytes 16..214. The 100th would need 215 and 216, so it is dropped
    // and 215 stays zero.
    EXPECT_EQ(protocol::ChatLine::Decode(mixed[0], serverGbk).Text, "a" + Repeat("中", 99));
    EXPECT_EQ(mixed[0][215], 0);
}

TEST_F(ChatTest, AnotherPlayersLineBlinksTheChatButtonEvery400Ms) {
    const int normal = ToolPicture(2);
    const int lit = ToolPicture(3);
    ASSERT_NE(normal, lit);
    // A system line and the own line leave the button alone and never arm the blink channel.
    Receive(0, "system");
    Receive(kOwnSeat, "own");
    Ticks(40);
    EXPECT_EQ(ChatButtonPicture(), normal);
    EXPECT_FALSE(client->net.Channels[net::kChatBlink].Armed);

    Receive(2, "hi");
    std::vector<int> steps;
    for (int step = 0; step < 10; ++step) {
        // Each step is eight ticks, the 400 ms of the test's name. The picture one tick before a
        // step must equal the last step's picture, so it changes only on step boundaries.
        Ticks(7);
        const int before = ChatButtonPicture();
        Ticks(1);
        steps.push_back(ChatButtonPicture());
        if (step > 0) {
            EXPECT_EQ(before, steps[steps.size() - 2]) << "changed between steps";
        }
    }
    // Four lit and normal pairs, then the button rests on normal with the channel disarmed and the
    // count back at 0.
    EXPECT_EQ(steps, (std::vector<int>{lit, normal, lit, normal, lit, normal, lit, normal, normal,
                                       normal}));
    EXPECT_FALSE(client->net.Channels[net::kChatBlink].Armed);
    EXPECT_EQ(client->table.ChatBlinkCount, 0);
}

TEST_F(ChatTest, TheHistoryWindowOpensOverTheTableAndClosesByLabelOrAltC) {
    platform::Form &talk = client->forms.Talk;
    EXPECT_EQ(talk.Caption, "聊天");
    ASSERT_TRUE(Main().RouteClick(Main()("Lbchat")));
    EXPECT_TRUE(talk.Visible);
    EXPECT_TRUE(talk.Topmost);
    // Opens at 0.66 of the height and 0.3 of the width of the 1024 by 768 table.
    EXPECT_EQ(talk.Top, static_cast<int>(0.66 * 768));
    EXPECT_EQ(talk.Left, static_cast<int>(0.3 * 1024));
    Main().RouteClick(Main()("Lbchat"));
    EXPECT_FALSE(talk.Visible);

    ToggleTalk(*client);
    ASSERT_TRUE(talk.RouteClick(talk("Label1")));
    EXPECT_FALSE(talk.Visible);

    struct Row {
        std::vector<int> keys;
        bool hidden;
    };
    // Key 18 is Alt, 67 is C, 88 is X and 16 is Shift. Alt and C hide the window even with Alt
    // repeated, while another key or Shift in between clears the state.
    const Row rows[] = {
        {{18, 67}, true},      {{18, 18, 67}, true},
        {{67, 18}, true},  // C leaves the first flag, Alt sets it
        {{18, 88, 67}, false}, {{18, 16}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.keys));
        ShowTalkByKey(*client);
        ASSERT_TRUE(talk.Visible);
        for (int key : row.keys) {
            talk.Events.KeyDown(key, 0);
        }
        EXPECT_EQ(!talk.Visible, row.hidden);
        talk.Events.KeyDown(16, 0);  // clears the flags for the next row
    }
}

class SmallTableChatTest : public ChatTest {
protected:
    void SetUp() override {
        // Set before SetUp builds the table, so the table comes out with a TableScale below 1.
        desktop.screen = {1920, 1080};
        ChatTest::SetUp();
    }
};

TEST_F(SmallTableChatTest, TheHistoryOpensHigherAndFurtherLeft) {
    ASSERT_LT(client->table.TableScale, 1.0);
    const platform::Form &main = Main();
    platform::Form &talk = client->forms.Talk;
    ToggleTalk(*client);
    // A scaled table opens the history at 0.6 of the height and 0.27 of the width of the main
    // form.
    EXPECT_EQ(talk.Top, static_cast<int>(0.6 * main.Height));
    EXPECT_EQ(talk.Left, static_cast<int>(0.27 * main.Width));
    talk.Visible = false;
    // Alt then C on the table keeps the large table's place.
    ShowTalkByKey(*client);
    EXPECT_EQ(talk.Top, static_cast<int>(0.66 * main.Height));
    EXPECT_EQ(talk.Left, static_cast<int>(0.3 * main.Width));
}

}  // namespace
}  // namespace tw::table
