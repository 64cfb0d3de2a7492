// Byte layouts of the session messages and the text fields.
#include <gtest/gtest.h>

#include "net/protocol/seat_messages.h"
#include "net/protocol/session_messages.h"
#include "net/protocol/text_fields.h"

namespace tw::protocol {
namespace {

TEST(Protocol, SessionMessagesRoundTrip) {
    // The fields are message type, login id, login key and the two-byte session tag.
    LoginRequest login{kReconnect, "player01", "0123456789abcdef", {7, 9}};
    const Packet packet = login.Encode();
    EXPECT_EQ(packet[3], 28);
    EXPECT_EQ(packet[16], 'p');
    // The 8-character id leaves byte 31 zero. The 16-character key fills bytes 32..47 with no
    // terminator of its own, and byte 48 begins the next region.
    EXPECT_EQ(packet[31], 0);
    EXPECT_EQ(packet[32], '0');
    EXPECT_EQ(packet[47], 'f');
    EXPECT_EQ(packet[48], 0);
    // The session tag travels in bytes 260 and 261.
    EXPECT_EQ(packet[260], 7);
    EXPECT_EQ(packet[261], 9);
    const LoginRequest back = LoginRequest::Decode(packet);
    EXPECT_EQ(back.MsgType, kReconnect);
    EXPECT_EQ(back.LoginId, login.LoginId);
    EXPECT_EQ(back.LoginKey, login.LoginKey);
    EXPECT_EQ(back.Tag, login.Tag);

    // IdleLimit goes in byte 9, TurnTime in byte 11 and the result in byte 15. The first address
    // starts at byte 16 and the second at byte 166.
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
    // Writes straight into the 100-byte field at 16, so the encoder's handling of spaces plays no
    // part.
    WriteAsciiField(resultPacket, 16, 100, "  http://c/  ");
    EXPECT_EQ(LoginResult::Decode(resultPacket).FirstAddress, "http://c/");

    // Result 1 counts as accepted and 2 does not.
    EXPECT_TRUE(ReconnectResult::Decode(ReconnectResult{1}.Encode()).Accepted());
    EXPECT_FALSE(ReconnectResult::Decode(ReconnectResult{2}.Encode()).Accepted());
    EXPECT_EQ(KeepAlive::Decode(KeepAlive{4}.Encode()).SeatMask, 4);
    const Packet ready = ReadyOrLeave{2, true}.Encode();
    // The ready-or-leave message puts the seat in byte 6 and the ready flag in byte 15.
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[6], 2);
    EXPECT_EQ(ready[15], 1);
    EXPECT_FALSE(ReadyOrLeave::Decode(ReadyOrLeave{2, false}.Encode()).Ready);
}

TEST(Protocol, TextFields) {
    const platform::GbkCodec codec;
    Packet packet{};
    // "中文" in GBK, then zeros.
    const std::uint8_t chinese[] = {0xD6, 0xD0, 0xCE, 0xC4};
    std::copy(std::begin(chinese), std::end(chinese), packet.begin() + 20);
    // Both readers stop at the first zero byte, so the 8-byte field yields just the two
    // characters.
    EXPECT_EQ(ReadDoubleByteField(packet, 20, 8, codec), "中文");
    EXPECT_EQ(ReadTextField(packet, 20, 8, codec), "中文");
    // A field that starts with a zero byte reads as empty.
    EXPECT_EQ(ReadTextField(packet, 0, 8, codec), "");

    // A field whose bytes are all non-zero is read to its full width.
    for (std::size_t i = 40; i < 46; ++i) {
        packet[i] = static_cast<std::uint8_t>('a' + (i - 40));
    }
    EXPECT_EQ(ReadTextField(packet, 40, 6, codec), "abcdef");
    // The ASCII reader stops at the given width even though the text goes on.
    EXPECT_EQ(ReadAsciiField(packet, 40, 4), "abcd");

    // Mixed single- and double-byte text; a lead byte in the last position
    // of the field stands alone.
    const std::uint8_t mixed[] = {'a', 0xD6, 0xD0, 'b', 0xCE};
    std::copy(std::begin(mixed), std::end(mixed), packet.begin() + 60);
    // Byte 65 lies outside the 5-byte field at 60..64, so the lead byte 0xCE at 64 has no partner
    // and becomes '?'.
    packet[65] = 0xC4;
    EXPECT_EQ(ReadTextField(packet, 60, 5, codec), "a中b?");

    // Fields past the end of the packet are refused, not read.
    EXPECT_THROW(ReadTextField(packet, 270, 4, codec), MalformedPacket);
    EXPECT_THROW(ReadAsciiField(packet, 300, 1), MalformedPacket);

    // Writing never splits a double-byte character at the end of a field.
    Packet out{};
    // 'a' and 中 use 3 of the 4 bytes. 文 would need bytes 19 and 20, so it is left out, the count
    // written is 3, and byte 19 stays zero.
    EXPECT_EQ(WriteTextField(out, 16, 4, "a中文", codec), 3u);
    EXPECT_EQ(out[17], 0xD6);
    EXPECT_EQ(out[19], 0);
}

TEST(Protocol, SeatMessagesRoundTrip) {
    const platform::GbkCodec codec;
    SeatTaken seat;
    seat.OwnSeatMask = 2;
    seat.LoginId = "player7";
    seat.Ready = true;
    seat.SeatMask = 4;
    PlayerProfile &p = seat.Profile;
    p.Nickname = "小明abc";
    p.AvatarCode = "w3";
    p.Gender = 1;
    p.Residence = "北京";
    p.Points = 1234567890123ull;
    p.Credit = 99;
    p.Gold = 60000;
    p.LevelTitle = "长工";
    p.Logins = 2147483647;
    p.Drops = 1;
    p.Wins = 20;
    p.Losses = 30;
    // The text fields mix GBK double-byte and ASCII, and the numbers include a 64-bit Points and a
    // 32-bit maximum for Logins.
    p.Title = "大侠";
    p.VoiceCode1 = "v01";
    p.VoiceCode2 = "v02";
    const Packet packet = seat.Encode(codec);
    EXPECT_EQ(packet[3], kSeatTaken);
    EXPECT_EQ(packet[6], 2);
    EXPECT_EQ(packet[226], 4);
    EXPECT_EQ(packet[96], 0x60);  // 60000 little-endian
    EXPECT_EQ(packet[97], 0xEA);
    // The login id starts at byte 168, and the seat mask sits at byte 226.
    EXPECT_EQ(packet[168], 'p');
    const SeatTaken back = SeatTaken::Decode(packet, codec);
    EXPECT_EQ(back.LoginId, seat.LoginId);
    EXPECT_TRUE(back.Ready);
    EXPECT_EQ(back.SeatMask, 4);
    EXPECT_EQ(back.Profile.Nickname, p.Nickname);
    EXPECT_EQ(back.Profile.AvatarCode, p.AvatarCode);
    EXPECT_EQ(back.Profile.Residence, p.Residence);
    EXPECT_EQ(back.Profile.Points, p.Points);
    EXPECT_EQ(back.Profile.Gold, p.Gold);
    EXPECT_EQ(back.Profile.LevelTitle, p.LevelTitle);
    EXPECT_EQ(back.Profile.Logins, p.Logins);
    EXPECT_EQ(back.Profile.Losses, p.Losses);
    EXPECT_EQ(back.Profile.Title, p.Title);
    EXPECT_EQ(back.Profile.VoiceCode2, p.VoiceCode2);

    // The seat mask keeps its low four bits; a count past 31 bits is malformed.
    Packet odd = packet;
    odd[226] = 0xF2;
    // 0xF2 keeps its low nibble, 2.
    EXPECT_EQ(SeatTaken::Decode(odd, codec).SeatMask, 2);
    // Byte 167 is the top byte of a little-endian count, so 0x80 pushes it past 31 bits.
    odd[167] = 0x80;
    EXPECT_THROW(SeatTaken::Decode(odd, codec), MalformedPacket);

    EXPECT_EQ(ReadyReport::Decode(ReadyReport{"abc", 1}.Encode()).LoginId, "abc");
    EXPECT_EQ(SeatLeft::Decode(SeatLeft{"leaver"}.Encode()).LoginId, "leaver");
    const SeatQuit quit = SeatQuit::Decode(SeatQuit{4, SeatQuit::kOutOfGold}.Encode());
    EXPECT_EQ(quit.SeatMask, 4);
    EXPECT_EQ(quit.Reason, SeatQuit::kOutOfGold);
    // The removal reason is GBK text, so the codec is needed in both directions.
    EXPECT_EQ(Removed::Decode(Removed{"您被请出了游戏桌"}.Encode(codec), codec).Reason,
              "您被请出了游戏桌");

    // A double-byte character that starts at byte 215 takes byte 216 along.
    Packet removed = NewPacket(kRemoved);
    // As with chat text, 199 'a' bytes fill 16..214 and put the lead byte at the last position,
    // 215.
    std::fill(removed.begin() + 16, removed.begin() + 215, 'a');
    removed[215] = 0xD6;
    removed[216] = 0xD0;
    removed[217] = 'z';
    const std::string reason = Removed::Decode(removed, codec).Reason;
    EXPECT_EQ(reason.size(), 199u + 3u);
    EXPECT_EQ(reason.substr(199), "中");
}

}  // namespace
}  // namespace tw::protocol
