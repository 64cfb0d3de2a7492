// The game hall's messages to the table window.
#include "net/lobby_link.h"

#include <functional>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

using LobbyLinkTest = ClientFixture;

// Posts a message with the given number to the window "qorvu" and delivers it at once, so its
// handling has finished when this returns.
void PostToTable(fakes::FakeWindowHub &hub, std::uint32_t number) {
    hub.Post("qorvu", {number, 0, 0});
    hub.DeliverPosted();
}

// The status query 1125 is answered with 1024 while no game is running and with 1125 once one is.
TEST_F(LobbyLinkTest, StatusQueryAnswersWhetherAGameIsRunning) {
    StartAndLogIn();
    PostToTable(hub, 1125);
    client->game.GameInProgress = true;
    PostToTable(hub, 1125);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1024, 1125}));
}

TEST_F(LobbyLinkTest, LeaveIfPossible) {
    StartAndLogIn();
    // This seat bit must show up in byte 6 of the leave packet below.
    client->game.seats.Hands[0].SeatBit = 2;

    // During a game: answered with 1125, nothing changes.
    client->game.GameInProgress = true;
    PostToTable(hub, 771);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1125}));
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
    EXPECT_TRUE(Sent().empty());

    // Between games: the leave Packet goes out at once, the table is dropped
    // after the wait, then 1024.
    hub.ClearLog();
    client->game.GameInProgress = false;
    client->table.PendingChatText.clear();
    PostToTable(hub, 771);
    // The leave packet goes out at once, and both the heartbeat timer and the keep-alive timer
    // stop while the socket is still open.
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 16);
    EXPECT_EQ(sent[0][6], 2);
    EXPECT_EQ(sent[0][15], 0);
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
    EXPECT_FALSE(client->timers.TimerBong->Enabled());
    EXPECT_FALSE(client->timers.TimerKeepAlive->Enabled());
    // 0.39 s and 0.41 s bracket the 0.4 s wait of a first connection. Only after the close does
    // the table post 1024 and clear the seat's login id.
    Seconds(0.39);
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
    Seconds(0.02);
    EXPECT_EQ(socket.State(), platform::SocketState::Closed);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1024}));
    EXPECT_TRUE(client->game.seats.Hands[0].LoginId.empty());
}

// Before login completes, 771 is answered with 1126 and the connection is kept.
TEST_F(LobbyLinkTest, LeaveIfPossibleWhileLoggingInIsRefused) {
    Make();
    net::MainForm_Form_Load(*client);
    Ticks(4);
    socket.Accept();
    hub.ClearLog();
    PostToTable(hub, 771);
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{1126}));
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
}

// 1024 leaves without asking whether a game is running and posts nothing back. After a reconnect
// the close waits 0.8 s, so the socket is still open at 0.5 s and closed by 0.9 s.
TEST_F(LobbyLinkTest, LeaveNowAndConnectAgain) {
    StartAndLogIn();
    client->net.Reconnected = true;
    PostToTable(hub, 1024);
    EXPECT_EQ(Sent().size(), 1u);
    Seconds(0.5);
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);  // 0.8 s after a reconnect
    Seconds(0.4);
    EXPECT_EQ(socket.State(), platform::SocketState::Closed);
    EXPECT_TRUE(PostedToLobby().empty());

    // Connect again: a fresh login on the same process.
    PostToTable(hub, 22);
    // 22 starts a second connection on the same process and releases slot 2 of ButtonLocked. The
    // first packet on that connection is the login.
    ASSERT_EQ(socket.Connects().size(), 2u);
    EXPECT_FALSE(client->game.ButtonLocked[2]);
    Ticks(4);
    socket.Accept();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 18);
}

// 22 with a live socket closes it exactly once before the new connect, which is left in progress.
TEST_F(LobbyLinkTest, ConnectWhileTheSocketIsOpenClosesItFirst) {
    StartAndLogIn();
    const int closes = socket.CloseCount();
    PostToTable(hub, 22);
    EXPECT_EQ(socket.CloseCount(), closes + 1);
    EXPECT_EQ(socket.Connects().size(), 2u);
    EXPECT_TRUE(socket.Connecting());
}

// The first connect never completes, so LoginSend keeps the tick suspended. 22 must then start
// over: the login is sent once on accept, the heartbeat runs, the tick resumes, and ten more ticks
// send nothing further.
TEST_F(LobbyLinkTest, ConnectAgainWhileTheFirstConnectionHangs) {
    Make();
    net::MainForm_Form_Load(*client);
    Ticks(4);  // LoginSend waits for a connection that never comes up
    ASSERT_TRUE(client->net.TickSuspended);
    PostToTable(hub, 22);
    EXPECT_EQ(socket.Connects().size(), 2u);
    Ticks(4);
    socket.Accept();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], protocol::kLogin);
    EXPECT_TRUE(client->timers.TimerBong->Enabled());
    EXPECT_FALSE(client->net.TickSuspended);
    Ticks(10);
    EXPECT_TRUE(Sent().empty());
}

// Three ways to end up away from a table with a closed socket. In each one the client stays alive
// while the hall window exists and terminates within one watch interval after the window
// disappears.
TEST_F(LobbyLinkTest, AwayFromTheTableTheClientEndsOnceItsHallHasQuit) {
    struct Row {
        const char *name;
        std::string commandLine;
        std::function<void()> goAway;
    };
    const std::vector<Row> rows = {
        {"the first connection failed", kTenFields,
         [&] {
             net::MainForm_Form_Load(*client);
             socket.Refuse();
             Ticks(4);
         }},
        {"the hall asked the table to leave", kTenFields,
         [&] {
             net::MainForm_Form_Load(*client);
             Ticks(4);
             socket.Accept();
             PostToTable(hub, 1024);
             Seconds(0.5);
         }},
        {"a mode that connects nowhere", "id$key$10.1.1.1$5000$Room$7$$$$$",
         [&] { net::MainForm_Form_Load(*client); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        hub.AddRecordingWindow("Brelholt");
        desktop.terminations = 0;
        // The hall window is added back before Make, so each row starts from a fresh client that
        // can see the hall.
        Make(row.commandLine);
        row.goAway();
        ASSERT_EQ(socket.State(), platform::SocketState::Closed);
        ASSERT_TRUE(hub.Exists("qorvu"));

        // While the hall is there the client waits for it, however long.
        Seconds(60);
        EXPECT_EQ(desktop.terminations, 0);

        hub.RemoveWindow("Brelholt");
        // kHallWatchInterval is divided by 1000 to give seconds, so it counts milliseconds; one
        // interval after the hall goes is enough to end the client.
        EXPECT_TRUE(Terminates([&] { Seconds(net::kHallWatchInterval.count() / 1000.0); }));
        EXPECT_EQ(desktop.terminations, 1);
        EXPECT_FALSE(hub.Exists("qorvu")) << "the table window stopped listening";
    }
}

// A seated client with a live connection never terminates over a missing hall, both at its first
// seat and after leaving with 1024 and returning with 22.
TEST_F(LobbyLinkTest, AClientBackAtATableNeverEndsForAMissingHall) {
    // Seated with a connection, and seated again after 22 from the hall.
    StartAndLogIn();
    hub.RemoveWindow("Brelholt");
    Seconds(60);
    EXPECT_EQ(desktop.terminations, 0);

    hub.AddRecordingWindow("Brelholt");
    PostToTable(hub, 1024);
    Seconds(1);
    PostToTable(hub, 22);
    Ticks(4);
    socket.Accept();
    hub.RemoveWindow("Brelholt");
    Seconds(60);
    EXPECT_EQ(desktop.terminations, 0);
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
}

// An unknown number gets no answer and leaves the connection alone.
TEST_F(LobbyLinkTest, OtherMessagesAreIgnored) {
    StartAndLogIn();
    PostToTable(hub, 12345);
    EXPECT_TRUE(PostedToLobby().empty());
    EXPECT_EQ(socket.State(), platform::SocketState::Connected);
}

}  // namespace
}  // namespace tw::testing
