// Byte layouts of the seat messages.
#include "net/protocol/seat_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {

namespace {

std::uint64_t ReadU64LittleEndian(const Packet &packet, std::size_t at) {
    return std::uint64_t{ReadU32LittleEndian(packet, at)} |
           std::uint64_t{ReadU32LittleEndian(packet, at + 4)} << 32;
}

void WriteU64LittleEndian(Packet &packet, std::size_t at, std::uint64_t value) {
    WriteU32LittleEndian(packet, at, static_cast<std::uint32_t>(value));
    WriteU32LittleEndian(packet, at + 4, static_cast<std::uint32_t>(value >> 32));
}

std::int32_t ReadCount(const Packet &packet, std::size_t at) {
    const std::uint32_t value = ReadU32LittleEndian(packet, at);
    if (value > 0x7FFFFFFFu) {
        throw MalformedPacket("count at byte " + std::to_string(at) + " does not fit 31 bits");
    }
    return static_cast<std::int32_t>(value);
}

void WriteCount(Packet &packet, std::size_t at, std::int32_t value) {
    WriteU32LittleEndian(packet, at, static_cast<std::uint32_t>(value < 0 ? 0 : value));
}

}  // namespace

Packet SeatTaken::Encode() const {
    Packet packet = NewPacket(kSeatTaken, OwnSeatMask);
    const PlayerProfile &p = Profile;
    WriteTextField(packet, 16, 32, p.Nickname);
    WriteAsciiField(packet, 48, 16, p.AvatarCode);
    packet[64] = p.Gender;
    WriteTextField(packet, 72, 8, p.Residence);
    WriteU64LittleEndian(packet, 80, p.Points);
    WriteU64LittleEndian(packet, 88, p.Credit);
    WriteU64LittleEndian(packet, 96, p.Gold);
    WriteTextField(packet, 112, 16, p.LevelTitle);
    WriteCount(packet, 152, p.Logins);
    WriteCount(packet, 156, p.Drops);
    WriteCount(packet, 160, p.Wins);
    WriteCount(packet, 164, p.Losses);
    WriteAsciiField(packet, 168, 16, LoginId);
    WriteTextField(packet, 184, 24, p.Title);
    packet[208] = Ready ? 1 : 0;
    WriteAsciiField(packet, 210, 8, p.VoiceCode1);
    WriteAsciiField(packet, 218, 8, p.VoiceCode2);
    packet[226] = SeatMask;
    return packet;
}

SeatTaken SeatTaken::Decode(const Packet &packet) {
    SeatTaken seat;
    seat.OwnSeatMask = packet[kSeatAt];
    seat.LoginId = ReadAsciiField(packet, 168, 16);
    seat.Ready = packet[208] == 1;
    seat.SeatMask = packet[226] & 0x0F;
    PlayerProfile &p = seat.Profile;
    p.Nickname = ReadTextField(packet, 16, 32);
    p.AvatarCode = ReadAsciiField(packet, 48, 16);
    p.Gender = packet[64];
    p.Residence = ReadDoubleByteField(packet, 72, 8);
    p.Points = ReadU64LittleEndian(packet, 80);
    p.Credit = ReadU64LittleEndian(packet, 88);
    p.Gold = ReadU64LittleEndian(packet, 96);
    p.LevelTitle = ReadDoubleByteField(packet, 112, 16);
    p.Logins = ReadCount(packet, 152);
    p.Drops = ReadCount(packet, 156);
    p.Wins = ReadCount(packet, 160);
    p.Losses = ReadCount(packet, 164);
    p.Title = ReadDoubleByteField(packet, 184, 24);
    p.VoiceCode1 = ReadAsciiField(packet, 210, 8);
    p.VoiceCode2 = ReadAsciiField(packet, 218, 8);
    return seat;
}

Packet ReadyReport::Encode() const {
    Packet packet = NewPacket(kReady);
    packet[kSubCodeAt] = Ready;
    WriteAsciiField(packet, 16, 16, LoginId);
    return packet;
}

ReadyReport ReadyReport::Decode(const Packet &packet) {
    return {ReadAsciiField(packet, 16, 16), packet[kSubCodeAt]};
}

Packet SeatLeft::Encode() const {
    Packet packet = NewPacket(kSeatLeft);
    WriteAsciiField(packet, 16, 16, LoginId);
    return packet;
}

SeatLeft SeatLeft::Decode(const Packet &packet) {
    return {ReadAsciiField(packet, 16, 16)};
}

Packet SeatQuit::Encode() const {
    Packet packet = NewPacket(kReadyOrLeave, SeatMask);
    packet[kSubCodeAt] = Reason;
    return packet;
}

SeatQuit SeatQuit::Decode(const Packet &packet) {
    return {packet[kSeatAt], packet[kSubCodeAt]};
}

Packet Removed::Encode() const {
    Packet packet = NewPacket(kRemoved);
    WriteTextField(packet, 16, 200, Reason);
    return packet;
}

Removed Removed::Decode(const Packet &packet) {
    return {ReadTextBefore(packet, 16, 216)};
}

}  // namespace tw::protocol
