// Byte layouts of the seat messages.
#include "net/protocol/seat_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {

namespace {

// The low half is read at `at` and the high half at `at + 4`; each half goes through the range
// check.
std::uint64_t ReadU64LittleEndian(const Packet &packet, std::size_t at) {
    return std::uint64_t{ReadU32LittleEndian(packet, at)} |
           std::uint64_t{ReadU32LittleEndian(packet, at + 4)} << 32;
}

void WriteU64LittleEndian(Packet &packet, std::size_t at, std::uint64_t value) {
    WriteU32LittleEndian(packet, at, static_cast<std::uint32_t>(value));
    WriteU32LittleEndian(packet, at + 4, static_cast<std::uint32_t>(value >> 32));
}

// The top bit must be clear. Bytes FF FF FF 7F read as 2147483647; bytes 00 00 00 80 read as 2^31
// and are refused. This is the header's rule about a last byte of 0x80 or more.
std::int32_t ReadCount(const Packet &packet, std::size_t at) {
    const std::uint32_t value = ReadU32LittleEndian(packet, at);
    if (value > 0x7FFFFFFFu) {
        throw MalformedPacket("count at byte " + std::to_string(at) + " does not fit 31 bits");
    }
    return static_cast<std::int32_t>(value);
}

// A negative count is written as 0, so whatever this writes, ReadCount reads back as a
// non-negative number.
void WriteCount(Packet &packet, std::size_t at, std::int32_t value) {
    WriteU32LittleEndian(packet, at, static_cast<std::uint32_t>(value < 0 ? 0 : value));
}

}  // namespace

// Fields are written in packet order. Nickname, Residence, LevelTitle and Title go through the
// codec; AvatarCode, the voice codes and LoginId go in as single-byte text. SeatMask is written
// whole, but Decode keeps only its low four bits.
Packet SeatTaken::Encode(const platform::GbkCodec &codec) const {
    Packet packet = NewPacket(kSeatTaken, OwnSeatMask);
    const PlayerProfile &p = Profile;
    WriteTextField(packet, PlayerProfile::kNicknameAt, PlayerProfile::kNicknameWidth, p.Nickname,
                   codec);
    WriteAsciiField(packet, PlayerProfile::kAvatarCodeAt, PlayerProfile::kAvatarCodeWidth,
                    p.AvatarCode);
    packet[PlayerProfile::kGenderAt] = p.Gender;
    WriteTextField(packet, PlayerProfile::kResidenceAt, PlayerProfile::kResidenceWidth, p.Residence,
                   codec);
    WriteU64LittleEndian(packet, PlayerProfile::kPointsAt, p.Points);
    WriteU64LittleEndian(packet, PlayerProfile::kCreditAt, p.Credit);
    WriteU64LittleEndian(packet, PlayerProfile::kGoldAt, p.Gold);
    WriteTextField(packet, PlayerProfile::kLevelTitleAt, PlayerProfile::kLevelTitleWidth,
                   p.LevelTitle, codec);
    WriteCount(packet, PlayerProfile::kLoginsAt, p.Logins);
    WriteCount(packet, PlayerProfile::kDropsAt, p.Drops);
    WriteCount(packet, PlayerProfile::kWinsAt, p.Wins);
    WriteCount(packet, PlayerProfile::kLossesAt, p.Losses);
    WriteAsciiField(packet, kLoginIdAt, kLoginIdWidth, LoginId);
    WriteTextField(packet, PlayerProfile::kTitleAt, PlayerProfile::kTitleWidth, p.Title, codec);
    // Decode treats only the value 1 as ready, which matches the 1 written here.
    packet[kReadyAt] = Ready ? 1 : 0;
    WriteAsciiField(packet, PlayerProfile::kVoiceCode1At, PlayerProfile::kVoiceCodeWidth,
                    p.VoiceCode1);
    WriteAsciiField(packet, PlayerProfile::kVoiceCode2At, PlayerProfile::kVoiceCodeWidth,
                    p.VoiceCode2);
    packet[kSeatMaskAt] = SeatMask;
    return packet;
}

// Nickname is read with ReadTextField, but Residence, LevelTitle and Title are read with
// ReadDoubleByteField, even though Encode writes all four with WriteTextField. Any of the four
// counts can throw MalformedPacket through ReadCount.
SeatTaken SeatTaken::Decode(const Packet &packet, const platform::GbkCodec &codec) {
    SeatTaken seat;
    seat.OwnSeatMask = packet[kSeatAt];
    seat.LoginId = ReadAsciiField(packet, kLoginIdAt, kLoginIdWidth);
    seat.Ready = packet[kReadyAt] == 1;
    // Only the low four bits are kept, so 0x12 becomes 0x02.
    seat.SeatMask = packet[kSeatMaskAt] & kSeatMaskBits;
    PlayerProfile &p = seat.Profile;
    p.Nickname =
        ReadTextField(packet, PlayerProfile::kNicknameAt, PlayerProfile::kNicknameWidth, codec);
    p.AvatarCode =
        ReadAsciiField(packet, PlayerProfile::kAvatarCodeAt, PlayerProfile::kAvatarCodeWidth);
    p.Gender = packet[PlayerProfile::kGenderAt];
    p.Residence = ReadDoubleByteField(packet, PlayerProfile::kResidenceAt,
                                      PlayerProfile::kResidenceWidth, codec);
    p.Points = ReadU64LittleEndian(packet, PlayerProfile::kPointsAt);
    p.Credit = ReadU64LittleEndian(packet, PlayerProfile::kCreditAt);
    p.Gold = ReadU64LittleEndian(packet, PlayerProfile::kGoldAt);
    p.LevelTitle = ReadDoubleByteField(packet, PlayerProfile::kLevelTitleAt,
                                       PlayerProfile::kLevelTitleWidth, codec);
    p.Logins = ReadCount(packet, PlayerProfile::kLoginsAt);
    p.Drops = ReadCount(packet, PlayerProfile::kDropsAt);
    p.Wins = ReadCount(packet, PlayerProfile::kWinsAt);
    p.Losses = ReadCount(packet, PlayerProfile::kLossesAt);
    p.Title =
        ReadDoubleByteField(packet, PlayerProfile::kTitleAt, PlayerProfile::kTitleWidth, codec);
    p.VoiceCode1 =
        ReadAsciiField(packet, PlayerProfile::kVoiceCode1At, PlayerProfile::kVoiceCodeWidth);
    p.VoiceCode2 =
        ReadAsciiField(packet, PlayerProfile::kVoiceCode2At, PlayerProfile::kVoiceCodeWidth);
    return seat;
}

Packet ReadyReport::Encode() const {
    Packet packet = NewPacket(kReady);
    // Ready is a raw byte here, written without conversion; Decode returns the same raw byte.
    packet[kReadyAt] = Ready;
    WriteAsciiField(packet, kLoginIdAt, kLoginIdWidth, LoginId);
    return packet;
}

ReadyReport ReadyReport::Decode(const Packet &packet) {
    // The braces follow member order: LoginId first, then Ready.
    return {ReadAsciiField(packet, kLoginIdAt, kLoginIdWidth), packet[kReadyAt]};
}

Packet SeatLeft::Encode() const {
    Packet packet = NewPacket(kSeatLeft);
    WriteAsciiField(packet, kLoginIdAt, kLoginIdWidth, LoginId);
    return packet;
}

SeatLeft SeatLeft::Decode(const Packet &packet) {
    return {ReadAsciiField(packet, kLoginIdAt, kLoginIdWidth)};
}

// This shares MsgType 16 with the client's ReadyOrLeave; byte 15 holds the reason code instead of
// a ready flag.
Packet SeatQuit::Encode() const {
    Packet packet = NewPacket(kReadyOrLeave, SeatMask);
    packet[kReasonAt] = Reason;
    return packet;
}

SeatQuit SeatQuit::Decode(const Packet &packet) {
    return {packet[kSeatAt], packet[kReasonAt]};
}

Packet Removed::Encode(const platform::GbkCodec &codec) const {
    Packet packet = NewPacket(kRemoved);
    // The reason is written into the 200 bytes from 16 up to 215. Decode reads it with
    // ReadTextBefore up to the 216 limit.
    WriteTextField(packet, kReasonAt, kReasonEnd - kReasonAt, Reason, codec);
    return packet;
}

Removed Removed::Decode(const Packet &packet, const platform::GbkCodec &codec) {
    return {ReadTextBefore(packet, kReasonAt, kReasonEnd, codec)};
}

}  // namespace tw::protocol
