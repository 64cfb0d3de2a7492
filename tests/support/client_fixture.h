// A fresh world for every test: virtual clock, scripted server socket,
// window-message hub with a recording game hall, and one client.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/client.h"
#include "fake_world.h"
#include "net/protocol/packet.h"

namespace tw::testing {

inline constexpr const char *kTenFields = "user1$key1$127.0.0.1$4000$大厅一号桌$0$$0$$$";

class ClientFixture : public ::testing::Test, public fakes::FakeWorld {
protected:
    void SetUp() override { hub.AddRecordingWindow("Brelholt"); }

    // Builds the client on the given command line.
    Client &Make(const std::string &commandLine = kTenFields) {
        client = std::make_unique<Client>(Services(commandLine));
        return *client;
    }

    // Runs fn; true when the client asked to end the process.
    bool Terminates(const std::function<void()> &fn) {
        try {
            fn();
        } catch (const platform::TerminateRequest &) {
            return true;
        }
        return false;
    }

    // Starts the client and logs it in with an accepted login result.
    void StartAndLogIn(std::uint8_t turnTime = 25);

    // Advances the clock by whole 50 ms ticks.
    void Ticks(int count) { clock.Advance(platform::Milliseconds{50 * count}); }
    void Seconds(double seconds) {
        clock.Advance(platform::Milliseconds{static_cast<long>(seconds * 1000)});
    }

    void Deliver(const protocol::Packet &packet) { socket.Deliver({packet.begin(), packet.end()}); }

    // Packets the client wrote to the socket since the last call.
    std::vector<fakes::Bytes> Sent() { return socket.TakeSent(); }
    // The same cut into whole Packets; only those of `msgType` when one is given.
    std::vector<protocol::Packet> SentPacketsOf(int msgType = -1);

    std::vector<std::uint32_t> PostedToLobby() const { return hub.PostedTo("Brelholt"); }
    int LobbyCommands(std::uint32_t command) const;

    std::unique_ptr<Client> client;
};

// A packet from the server with a message type and a session tag.
protocol::Packet ServerPacket(std::uint8_t msgType, std::uint8_t tagLow = 0,
                              std::uint8_t tagHigh = 0);

}  // namespace tw::testing
