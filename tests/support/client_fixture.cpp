// The shared test world.
#include "client_fixture.h"

#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace tw::testing {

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
    Sent();
    hub.ClearLog();
}

int ClientFixture::LobbyCommands(std::uint32_t command) const {
    int count = 0;
    for (const auto &record : hub.Log()) {
        if (record.To == "Brelholt" && record.Synchronous &&
            record.Message.Number == platform::kSysCommand && record.Message.WParam == command) {
            ++count;
        }
    }
    return count;
}

protocol::Packet ServerPacket(std::uint8_t msgType, std::uint8_t tagLow, std::uint8_t tagHigh) {
    protocol::Packet packet = protocol::NewPacket(msgType);
    protocol::WriteSessionTag(packet, {tagLow, tagHigh});
    return packet;
}

}  // namespace tw::testing
