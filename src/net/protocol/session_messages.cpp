// Byte layouts of the session messages.
#include "net/protocol/session_messages.h"

#include "net/protocol/text_fields.h"

namespace tw::protocol {
namespace {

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
    Packet packet = NewPacket(MsgType);
    WriteAsciiField(packet, kIdAt, kFieldWidth, LoginId);
    WriteAsciiField(packet, kKeyAt, kFieldWidth, LoginKey);
    WriteSessionTag(packet, Tag);
    return packet;
}

LoginRequest LoginRequest::Decode(const Packet &packet) {
    LoginRequest request;
    request.MsgType = packet[kMsgTypeAt];
    request.LoginId = ReadAsciiField(packet, kIdAt, kFieldWidth);
    request.LoginKey = ReadAsciiField(packet, kKeyAt, kFieldWidth);
    request.Tag = ReadSessionTag(packet);
    return request;
}

Packet LoginResult::Encode() const {
    Packet packet = NewPacket(kLogin);
    packet[9] = IdleLimit;
    packet[11] = TurnTime;
    packet[kSubCodeAt] = Result;
    WriteAsciiField(packet, 16, 100, FirstAddress);
    WriteAsciiField(packet, 166, 50, SecondAddress);
    return packet;
}

LoginResult LoginResult::Decode(const Packet &packet) {
    LoginResult result;
    result.IdleLimit = packet[9];
    result.TurnTime = packet[11];
    result.Result = packet[kSubCodeAt];
    result.FirstAddress = Trimmed(ReadAsciiField(packet, 16, 100));
    result.SecondAddress = Trimmed(ReadAsciiField(packet, 166, 50));
    return result;
}

Packet ReconnectResult::Encode() const {
    Packet packet = NewPacket(kReconnectResult);
    packet[kSubCodeAt] = Result;
    return packet;
}

ReconnectResult ReconnectResult::Decode(const Packet &packet) {
    return {packet[kSubCodeAt]};
}

Packet KeepAlive::Encode() const {
    return NewPacket(kKeepAlive, SeatMask);
}

KeepAlive KeepAlive::Decode(const Packet &packet) {
    return {packet[kSeatAt]};
}

Packet ReadyOrLeave::Encode() const {
    Packet packet = NewPacket(kReadyOrLeave, SeatMask);
    packet[kSubCodeAt] = Ready ? 1 : 0;
    return packet;
}

ReadyOrLeave ReadyOrLeave::Decode(const Packet &packet) {
    return {packet[kSeatAt], packet[kSubCodeAt] == 1};
}

}  // namespace tw::protocol
