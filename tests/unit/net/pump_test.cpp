// The receive ring, the tick channels and the dispatcher.
#include "net/pump.h"

#include "client_fixture.h"
#include "net/login.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

using PumpTest = ClientFixture;

// The chunk carries two packets of a type with no handler, so only the session tag each sets shows
// when it is dispatched: the first tick after delivery dispatches nothing, then one packet goes
// per tick, tag 11 and then tag 22.
TEST_F(PumpTest, TwoPacketsInOneChunkAreDispatchedInTheSecondAndThirdTick) {
    StartAndLogIn();
    fakes::Bytes chunk;
    for (std::uint8_t tag : {11, 22}) {
        const auto packet = ServerPacket(200, tag, 0);  // a type without a handler
        chunk.insert(chunk.end(), packet.begin(), packet.end());
    }
    socket.Deliver(chunk);
    Ticks(1);
    EXPECT_EQ(client->net.Tag.Low, 0);
    Ticks(1);
    EXPECT_EQ(client->net.Tag.Low, 11);
    Ticks(1);
    EXPECT_EQ(client->net.Tag.Low, 22);
}

// A packet missing only its last byte sits in the ring for ten ticks without a dispatch; once that
// byte arrives, two ticks take the packet off and its tag bytes 5 and 6 become the session tag.
TEST_F(PumpTest, APacketWaitsForItsLastByte) {
    StartAndLogIn();
    const auto packet = ServerPacket(200, 5, 6);
    socket.Deliver({packet.begin(), packet.end() - 1});
    Ticks(10);
    EXPECT_EQ(client->net.Tag.Low, 0);
    socket.Deliver({packet.back()});
    Ticks(2);
    EXPECT_EQ(client->net.Tag, (protocol::SessionTag{5, 6}));
}

TEST_F(PumpTest, SessionTagIsTakenFromEveryTypeButTheReconnectResult) {
    StartAndLogIn();
    Deliver(ServerPacket(200, 1, 2));
    Ticks(2);
    EXPECT_EQ(client->net.Tag, (protocol::SessionTag{1, 2}));
    auto accepted = ServerPacket(protocol::kReconnectResult, 9, 9);
    // Byte 15 set to 1 makes the reconnect result an accepted one, yet its tag bytes 9, 9 leave
    // the tag from the earlier packet, 1 and 2, in place.
    accepted[15] = 1;
    Deliver(accepted);
    Ticks(2);
    EXPECT_EQ(client->net.Tag, (protocol::SessionTag{1, 2}));
}

// 499 s give 4990 checks, one per 100 ms. The 5000th check, at 500 s, sends one restore command to
// the lobby, minimises the main form, closes the socket and zeroes the count.
TEST_F(PumpTest, SilenceDuringAGameReturnsToTheLobbyAfterFiveThousandChecks) {
    StartAndLogIn();
    client->game.GameInProgress = true;
    Seconds(499.0);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);
    EXPECT_EQ(client->net.SilenceCount, 4990u);
    Seconds(1.0);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
    EXPECT_EQ(client->services.socket.State(), platform::SocketState::Closed);
    EXPECT_EQ(client->net.SilenceCount, 0u);
}

TEST_F(PumpTest, SilenceOutsideAGameIsNotCounted) {
    StartAndLogIn();
    Seconds(600);
    EXPECT_EQ(client->net.SilenceCount, 0u);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);
}

TEST_F(PumpTest, SilenceWithoutALobbyEndsTheClient) {
    StartAndLogIn();
    client->game.GameInProgress = true;
    // With the named window gone from the hub, the same 5000th check ends the client instead.
    hub.RemoveWindow("Brelholt");
    EXPECT_TRUE(Terminates([&] { Seconds(501); }));
}

// With LoggedIn cleared, the armed turn clock counts 1 to 19, wraps at 20 back to 0 without doing
// its work, and stays armed.
TEST_F(PumpTest, ClocksWaitForTheLoginButTheirTicksCycle) {
    StartAndLogIn();
    client->net.LoggedIn = false;
    auto &turn = client->net.Channels[net::kTurnClock];
    Arm(turn);
    std::vector<int> seen;
    for (int i = 0; i < 45; ++i) {
        Ticks(1);
        seen.push_back(turn.Ticks);
    }
    // 1..19, then 20 is reached and set back to 0 without the work running.
    EXPECT_EQ(seen[18], 19);
    EXPECT_EQ(seen[19], 0);
    EXPECT_EQ(seen[20], 1);
    EXPECT_TRUE(turn.Armed);
}

// One delivery of kRingSize bytes overruns the ring; the client ends after sending a single
// restore command to the lobby.
TEST_F(PumpTest, AnOverrunRingEndsTheClient) {
    StartAndLogIn();
    fakes::Bytes flood(net::kRingSize, 0);
    EXPECT_TRUE(Terminates([&] { socket.Deliver(flood); }));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
}

}  // namespace
}  // namespace tw::testing
