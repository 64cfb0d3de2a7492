// Byte layouts of the session messages and the text fields.
#include <gtest/gtest.h>

#include "net/protocol/session_messages.h"
#include "net/protocol/text_fields.h"

namespace tw::protocol {
namespace {

TEST(Protocol, SessionMessagesRoundTrip) {
    LoginRequest login{kReconnect, "player01", "0123456789abcdef", {7, 9}};
    const Packet packet = login.Encode();
    EXPECT_EQ(packet[3], 28);
    EXPECT_EQ(packet[16], 'p');
    EXPECT_EQ(packet[31], 0);
    EXPECT_EQ(packet[32], '0');
    EXPECT_EQ(packet[47], 'f');
    EXPECT_EQ(packet[48], 0);
    EXPECT_EQ(packet[260], 7);
    EXPECT_EQ(packet[261], 9);
    const LoginRequest back = LoginRequest::Decode(packet);
    EXPECT_EQ(back.MsgType, kReconnect);
    EXPECT_EQ(back.LoginId, login.LoginId);
    EXPECT_EQ(back.LoginKey, login.LoginKey);
    EXPECT_EQ(back.Tag, login.Tag);

    LoginResult result{3, 25, 1, "http://a.example/x", "http://b.example/y"};
    Packet resultPacket = result.Encode();
    EXPECT_EQ(resultPacket[9], 3);
    EXPECT_EQ(resultPacket[11], 25);
    EXPECT_EQ(resultPacket[15], 1);
    EXPECT_EQ(resultPacket[16], 'h');
    EXPECT_EQ(resultPacket[166], 'h');
    const LoginResult decoded = LoginResult::Decode(resultPacket);
    EXPECT_EQ(decoded.FirstAddress, result.FirstAddress);
    EXPECT_EQ(decoded.SecondAddress, result.SecondAddress);
    EXPECT_EQ(decoded.TurnTime, 25);
    EXPECT_EQ(decoded.IdleLimit, 3);

    // Addresses are trimmed of spaces.
    resultPacket = LoginResult{}.Encode();
    WriteAsciiField(resultPacket, 16, 100, "  http://c/  ");
    EXPECT_EQ(LoginResult::Decode(resultPacket).FirstAddress, "http://c/");

    EXPECT_TRUE(ReconnectResult::Decode(ReconnectResult{1}.Encode()).Accepted());
    EXPECT_FALSE(ReconnectResult::Decode(ReconnectResult{2}.Encode()).Accepted());
    EXPECT_EQ(KeepAlive::Decode(KeepAlive{4}.Encode()).SeatMask, 4);
    const Packet ready = ReadyOrLeave{2, true}.Encode();
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[6], 2);
    EXPECT_EQ(ready[15], 1);
    EXPECT_FALSE(ReadyOrLeave::Decode(ReadyOrLeave{2, false}.Encode()).Ready);
}

TEST(Protocol, TextFields) {
    Packet packet{};
    // "中文" in GBK, then zeros.
    const std::uint8_t chinese[] = {0xD6, 0xD0, 0xCE, 0xC4};
    std::copy(std::begin(chinese), std::end(chinese), packet.begin() + 20);
    EXPECT_EQ(ReadDoubleByteField(packet, 20, 8), "中文");
    EXPECT_EQ(ReadTextField(packet, 20, 8), "中文");
    EXPECT_EQ(ReadTextField(packet, 0, 8), "");

    // A field whose bytes are all non-zero is read to its full width.
    for (std::size_t i = 40; i < 46; ++i) {
        packet[i] = static_cast<std::uint8_t>('a' + (i - 40));
    }
    EXPECT_EQ(ReadTextField(packet, 40, 6), "abcdef");
    EXPECT_EQ(ReadAsciiField(packet, 40, 4), "abcd");

    // Mixed single- and double-byte text; a lead byte in the last position
    // of the field stands alone.
    const std::uint8_t mixed[] = {'a', 0xD6, 0xD0, 'b', 0xCE};
    std::copy(std::begin(mixed), std::end(mixed), packet.begin() + 60);
    packet[65] = 0xC4;
    EXPECT_EQ(ReadTextField(packet, 60, 5), "a中b?");

    // Fields past the end of the packet are refused, not read.
    EXPECT_THROW(ReadTextField(packet, 270, 4), MalformedPacket);
    EXPECT_THROW(ReadAsciiField(packet, 300, 1), MalformedPacket);

    // Writing never splits a double-byte character at the end of a field.
    Packet out{};
    EXPECT_EQ(WriteTextField(out, 16, 4, "a中文"), 3u);
    EXPECT_EQ(out[17], 0xD6);
    EXPECT_EQ(out[19], 0);
}

}  // namespace
}  // namespace tw::protocol
