// Byte layouts of the session messages.
#include "net/protocol/session_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {
namespace {

// Only the space character is stripped, from both ends. An empty string or one made only of spaces
// gives an empty string; for example, "  ab " gives "ab".
std::string Trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

Packet LoginRequest::Encode() const {
    // The message type is taken from the field, so this one encoder builds both login (18) and
    // reconnect (28) requests.
    Packet packet = NewPacket(MsgType);
    WriteAsciiField(packet, kIdAt, kFieldWidth, LoginId);
    WriteAsciiField(packet, kKeyAt, kFieldWidth, LoginKey);
    WriteSessionTag(packet, Tag);
    return packet;
}

LoginRequest LoginRequest::Decode(const Packet &packet) {
    LoginRequest request;
    // The type byte is copied as it is, with no check that it is 18 or 28.
    request.MsgType = packet[kMsgTypeAt];
    request.LoginId = ReadAsciiField(packet, kIdAt, kFieldWidth);
    request.LoginKey = ReadAsciiField(packet, kKeyAt, kFieldWidth);
    request.Tag = ReadSessionTag(packet);
    return request;
}

Packet LoginResult::Encode() const {
    Packet packet = NewPacket(kLogin);
    packet[kIdleLimitAt] = IdleLimit;
    packet[kTurnTimeAt] = TurnTime;
    packet[kResultAt] = Result;
    // The addresses are written as given; only Decode trims them.
    WriteAsciiField(packet, kFirstAddressAt, kFirstAddressWidth, FirstAddress);
    WriteAsciiField(packet, kSecondAddressAt, kSecondAddressWidth, SecondAddress);
    return packet;
}

LoginResult LoginResult::Decode(const Packet &packet) {
    LoginResult result;
    result.IdleLimit = packet[kIdleLimitAt];
    result.TurnTime = packet[kTurnTimeAt];
    result.Result = packet[kResultAt];
    result.FirstAddress = Trimmed(ReadAsciiField(packet, kFirstAddressAt, kFirstAddressWidth));
    result.SecondAddress = Trimmed(ReadAsciiField(packet, kSecondAddressAt, kSecondAddressWidth));
    return result;
}

Packet ReconnectResult::Encode() const {
    Packet packet = NewPacket(kReconnectResult);
    packet[kResultAt] = Result;
    return packet;
}

ReconnectResult ReconnectResult::Decode(const Packet &packet) {
    return {packet[kResultAt]};
}

Packet KeepAlive::Encode() const {
    // A keep-alive is only the frame's type and seat bytes; every other byte is zero.
    return NewPacket(kKeepAlive, SeatMask);
}

KeepAlive KeepAlive::Decode(const Packet &packet) {
    return {packet[kSeatAt]};
}

Packet ReadyOrLeave::Encode() const {
    Packet packet = NewPacket(kReadyOrLeave, SeatMask);
    packet[kReadyAt] = Ready ? 1 : 0;
    return packet;
}

ReadyOrLeave ReadyOrLeave::Decode(const Packet &packet) {
    // Only a byte of exactly 1 reads as ready; any other value reads as leave.
    return {packet[kSeatAt], packet[kReadyAt] == 1};
}

}  // namespace tw::protocol
