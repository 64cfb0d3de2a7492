// Queuing Packets and draining them one per tick.
#include "net/send_queue.h"

#include "client/client.h"
#include "client/texts.h"
#include "net/protocol/text_fields.h"
#include "platform/text_codec.h"
#include "records/game_log.h"

namespace tw::net {

using protocol::kPacketSize;
using protocol::kPayloadAt;

namespace {

// Writes the pending chat text from byte 16 on and clears the rest. Returns
// false when there is nothing to say.
bool FillChatText(Client &client, protocol::Packet &packet) {
    std::string &text = client.table.PendingChatText;
    if (text.empty()) {
        return false;
    }
    const std::string line = platform::Utf8Left(text, kChatTextLimit);
    // 100 double-byte characters fill 200 bytes, so the text always fits
    // before the session tag at byte 260.
    const std::size_t written = protocol::WriteTextField(
        packet, kPayloadAt, protocol::kSessionTagAt - kPayloadAt, line, client.gbk);
    std::fill(packet.begin() + static_cast<std::ptrdiff_t>(kPayloadAt + written), packet.end(), 0);
    text.clear();
    return true;
}

}  // namespace

void SendPacket(Client &client, protocol::Packet packet) {
    const bool chat = packet[protocol::kMsgTypeAt] == protocol::kChat;
    if (chat) {
        if (!FillChatText(client, packet)) {
            return;
        }
        // Refuse a chat line rather than let chat push the queue past its
        // ring; game Packets are always kept.
        if (!client.net.Send.HasRoom()) {
            client.forms.Talk("Text1").Lines.push_back(texts::kSendingTooFast);
            return;
        }
    }
    protocol::WriteSessionTag(packet, client.net.Tag);
    client.net.Send.Append(packet);
    Arm(client.net.Channels[kSendDrain]);
}

void SendDrainWork(Client &client) {
    TickChannel &channel = client.net.Channels[kSendDrain];
    if (client.net.Send.Pending() < kPacketSize) {
        Disarm(channel);
        return;
    }
    // Queued Packets wait behind the login or reconnect Packet of a new
    // connection, or the server would see a play before it knows the seat.
    if (client.services.socket.State() == platform::SocketState::Connected &&
        !client.net.LoginOutstanding) {
        const protocol::Packet packet = client.net.Send.Take();
        client.services.socket.Send(packet);
        records::LogSentPacket(client, packet);
    }
    channel.Ticks = 0;
}

void SendDirect(Client &client, const protocol::Packet &packet) {
    client.services.socket.Send(packet);
}

}  // namespace tw::net
