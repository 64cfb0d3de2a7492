// The shared test world.
#include "client_fixture.h"

#include <algorithm>

#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace tw::testing {

// Builds the client, runs its form-load start-up and lets four 50 ms ticks pass before the
// scripted socket accepts. It then delivers an accepted login result (Result 1, the given turn
// time, IdleLimit 3) and gives the client three more ticks to read it.
void ClientFixture::StartAndLogIn(std::uint8_t turnTime) {
    Make();
    net::MainForm_Form_Load(*client);
    Ticks(4);
    socket.Accept();
    protocol::LoginResult result;
    result.Result = 1;
    result.TurnTime = turnTime;
    result.IdleLimit = 3;
    Deliver(result.Encode());
    Ticks(3);
    ASSERT_TRUE(client->net.LoggedIn);
    // Draining the login writes and clearing the hub log means a test's later Sent, SentPacketsOf
    // and LobbyCommands calls see only what happens after login.
    Sent();
    hub.ClearLog();
}

std::vector<protocol::Packet> ClientFixture::SentPacketsOf(int msgType) {
    std::vector<protocol::Packet> packets;
    for (const fakes::Bytes &bytes : Sent()) {
        // Each write is cut into whole kPacketSize chunks, and a shorter tail is dropped. Because
        // Sent() takes the writes, a second call returns only newer packets.
        for (std::size_t at = 0; at + protocol::kPacketSize <= bytes.size();
             at += protocol::kPacketSize) {
            protocol::Packet packet{};
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), packet.size(),
                        packet.begin());
            // The default msgType of -1 keeps every packet.
            if (msgType < 0 || packet[protocol::kMsgTypeAt] == msgType) {
                packets.push_back(packet);
            }
        }
    }
    return packets;
}

int ClientFixture::LobbyCommands(std::uint32_t command) const {
    int count = 0;
    for (const auto &record : hub.Log()) {
        // Only synchronous kSysCommand messages to the recording hall window count.
        if (record.To == "Brelholt" && record.Synchronous &&
            record.Message.Number == platform::kSysCommand && record.Message.WParam == command) {
            ++count;
        }
    }
    return count;
}

protocol::Packet ServerPacket(std::uint8_t msgType, std::uint8_t tagLow, std::uint8_t tagHigh) {
    protocol::Packet packet = protocol::NewPacket(msgType);
    // The tag is written as its low and high bytes.
    protocol::WriteSessionTag(packet, {tagLow, tagHigh});
    return packet;
}

}  // namespace tw::testing
