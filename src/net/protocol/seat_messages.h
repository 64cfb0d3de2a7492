// Messages about the seats of the table: a player takes a seat (20), is
// ready (23), leaves (21), quits or runs out of gold (16), or the server
// removes the local player (22).
#pragma once

#include <cstdint>
#include <string>

#include "net/protocol/packet.h"
#include "platform/text_codec.h"

namespace tw::protocol {

// The profile of a seated player as MsgType 20 carries it.
struct PlayerProfile {
    static constexpr std::size_t kNicknameAt = 16;
    static constexpr std::size_t kNicknameWidth = 32;
    static constexpr std::size_t kAvatarCodeAt = 48;
    static constexpr std::size_t kAvatarCodeWidth = 16;
    static constexpr std::size_t kGenderAt = 64;
    static constexpr std::size_t kResidenceAt = 72;
    static constexpr std::size_t kResidenceWidth = 8;
    static constexpr std::size_t kPointsAt = 80;
    static constexpr std::size_t kCreditAt = 88;
    static constexpr std::size_t kGoldAt = 96;
    static constexpr std::size_t kLevelTitleAt = 112;
    static constexpr std::size_t kLevelTitleWidth = 16;
    static constexpr std::size_t kLoginsAt = 152;
    static constexpr std::size_t kDropsAt = 156;
    static constexpr std::size_t kWinsAt = 160;
    static constexpr std::size_t kLossesAt = 164;
    static constexpr std::size_t kTitleAt = 184;
    static constexpr std::size_t kTitleWidth = 24;
    static constexpr std::size_t kVoiceCode1At = 210;
    static constexpr std::size_t kVoiceCode2At = 218;
    static constexpr std::size_t kVoiceCodeWidth = 8;

    std::string Nickname;      // 16..47, GBK text
    std::string AvatarCode;    // 48..63, single-byte
    std::uint8_t Gender = 0;   // 64: not 0 = male
    std::string Residence;     // 72..79, double-byte text
    std::uint64_t Points = 0;  // 80..87, little-endian
    std::uint64_t Credit = 0;  // 88..95
    std::uint64_t Gold = 0;    // 96..103
    std::string LevelTitle;    // 112..127, double-byte text
    std::int32_t Logins = 0;   // 152..155, little-endian, below 2^31
    std::int32_t Drops = 0;    // 156..159
    std::int32_t Wins = 0;     // 160..163
    std::int32_t Losses = 0;   // 164..167
    std::string Title;         // 184..207, double-byte text
    std::string VoiceCode1;    // 210..217, single-byte
    std::string VoiceCode2;    // 218..225, single-byte
};

// Server -> client, MsgType 20.
//   6        the receiving client's own seat mask
//   168..183 the seated player's login id
//   208      1 when the player is already ready
//   226      the seated player's seat mask (low four bits)
// A 32-bit count whose last byte is 0x80 or more is malformed.
struct SeatTaken {
    static constexpr std::size_t kLoginIdAt = 168;
    static constexpr std::size_t kLoginIdWidth = 16;
    static constexpr std::size_t kReadyAt = 208;
    static constexpr std::size_t kSeatMaskAt = 226;
    static constexpr std::uint8_t kSeatMaskBits = 0x0F;

    std::uint8_t OwnSeatMask = 0;
    std::string LoginId;
    bool Ready = false;
    std::uint8_t SeatMask = 0;
    PlayerProfile Profile;

    // The profile's texts go through the codec.
    Packet Encode(const platform::GbkCodec &codec) const;
    static SeatTaken Decode(const Packet &packet, const platform::GbkCodec &codec);
};

// Server -> client, MsgType 23: 16..31 login id; 15 = 1 ready.
struct ReadyReport {
    static constexpr std::size_t kLoginIdAt = 16;
    static constexpr std::size_t kLoginIdWidth = 16;
    static constexpr std::size_t kReadyAt = kSubCodeAt;

    std::string LoginId;
    std::uint8_t Ready = 1;

    Packet Encode() const;
    static ReadyReport Decode(const Packet &packet);
};

// Server -> client, MsgType 21: 16..31 the login id of the leaving player.
struct SeatLeft {
    static constexpr std::size_t kLoginIdAt = 16;
    static constexpr std::size_t kLoginIdWidth = 16;

    std::string LoginId;

    Packet Encode() const;
    static SeatLeft Decode(const Packet &packet);
};

// Server -> client, MsgType 16: 6 = the seat; 15 = 1 quit during a game,
// 3 or more ran out of gold, 0 and 2 mean nothing to the client.
struct SeatQuit {
    static constexpr std::size_t kReasonAt = kSubCodeAt;

    static constexpr std::uint8_t kQuit = 1;
    static constexpr std::uint8_t kOutOfGold = 3;

    std::uint8_t SeatMask = 0;
    std::uint8_t Reason = 0;

    Packet Encode() const;
    static SeatQuit Decode(const Packet &packet);
};

// Server -> client, MsgType 22: the reason text from byte 16 while the
// position is below 216 (a double-byte character starting at 215 takes
// byte 216 as its second byte).
struct Removed {
    static constexpr std::size_t kReasonAt = 16;
    static constexpr std::size_t kReasonEnd = 216;

    std::string Reason;

    Packet Encode(const platform::GbkCodec &codec) const;
    static Removed Decode(const Packet &packet, const platform::GbkCodec &codec);
};

}  // namespace tw::protocol
