// Leaving the table: the exit dialog, the notice's buttons, the continue
// button's way back and the information page.
#include "client/texts.h"
#include "client_fixture.h"
#include "net/seats.h"
#include "net/send_queue.h"

namespace tw::testing {
namespace {

// Click fires the click event of a named control, picking one member of a control array when an
// index is given. Main returns the client's main form.
class LeavingTest : public ClientFixture {
protected:
    void Click(platform::Form &form, const std::string &name, int index = -1) {
        form.Events.Click(form(name, index));
    }
    platform::Form &Main() { return client->forms.MainForm; }
};

// Button 8 of the AnNiu array toggles the exit dialog, which is centred across the main form. The
// warning in its second label shows only for a player with a game in progress, never for a
// spectator.
TEST_F(LeavingTest, TheExitDialogWarnsOnlyPlayersInAGame) {
    StartAndLogIn();
    platform::Form &dialog = client->forms.frmExit;
    Click(Main(), "AnNiu", 8);
    EXPECT_TRUE(dialog.Visible);
    EXPECT_EQ(dialog("Label1").Caption, texts::kReallyLeave);
    EXPECT_FALSE(dialog("Label2").Visible);
    EXPECT_EQ(dialog.Left, (Main().Width - dialog.Width) / 2);
    Click(Main(), "AnNiu", 8);
    EXPECT_FALSE(dialog.Visible);

    client->game.GameInProgress = true;
    Click(Main(), "AnNiu", 8);
    EXPECT_TRUE(dialog("Label2").Visible);
    Click(dialog, "pbCancel");
    EXPECT_FALSE(dialog.Visible);

    client->net.Command.Spectator = true;
    Click(Main(), "AnNiu", 8);
    EXPECT_FALSE(dialog("Label2").Visible);
}

// The test runs once for a first connection and once after a reconnect, which doubles the wait
// before the socket closes from 0.4 to 0.8 seconds.
TEST_F(LeavingTest, ConfirmingSendsOnlyTheLeavePacketBeforeClosing) {
    for (bool reconnected : {false, true}) {
        SCOPED_TRACE(reconnected);
        hub.ClearLog();
        StartAndLogIn();
        client->game.seats.Hands[0].SeatBit = 4;
        client->net.Reconnected = reconnected;
        // This play packet is queued but never goes out: confirming the exit leaves the leave
        // packet as the only one sent.
        net::SendPacket(*client, protocol::NewPacket(protocol::kPlay, 4));  // still queued
        Click(Main(), "AnNiu", 8);
        Click(client->forms.frmExit, "pbCloseMe");
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][3], 16);
        // Byte 6 of the leave packet carries the seat bit set above.
        EXPECT_EQ(sent[0][6], 4);
        EXPECT_EQ(sent[0][15], 0);
        const double wait = reconnected ? 0.8 : 0.4;
        // The socket is checked 50 ms before and 50 ms after the wait, which shows the close is
        // delayed and not immediate.
        Seconds(wait - 0.05);
        EXPECT_EQ(socket.State(), platform::SocketState::Connected);
        Seconds(0.1);
        EXPECT_EQ(socket.State(), platform::SocketState::Closed);
        EXPECT_TRUE(Sent().empty());
        // After the close, the table window is minimised and asks the lobby once to restore, and
        // the client keeps running.
        EXPECT_EQ(Main().State, platform::WindowState::Minimised);
        EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
        EXPECT_FALSE(client->forms.frmExit.Visible);
        EXPECT_EQ(desktop.terminations, 0);
    }
}

// With no connection there is nothing to send and no wait: the lobby is asked at once and slot 2
// of ButtonLocked is set.
TEST_F(LeavingTest, ConfirmingWhileDisconnectedDropsTheTableAtOnce) {
    StartAndLogIn();
    socket.Close();
    Click(Main(), "AnNiu", 8);
    Click(client->forms.frmExit, "pbCloseMe");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_TRUE(client->game.ButtonLocked[2]);

    // Without a game hall, leaving ends the client.
    hub.RemoveWindow("Brelholt");
    Click(Main(), "AnNiu", 8);
    // With the hall window gone, confirming the exit terminates the client instead of handing back
    // to the hall.
    EXPECT_TRUE(Terminates([&] { Click(client->forms.frmExit, "pbCloseMe"); }));
}

TEST_F(LeavingTest, TheNoticesButtons) {
    StartAndLogIn();
    platform::Form &notice = client->forms.frmOtherExit;

    // OK during a game only hides the notice.
    client->game.GameInProgress = true;
    net::PlaceOtherExit(*client, "x");
    EXPECT_TRUE(notice.DragByBody);
    Click(notice, "imgOK");
    EXPECT_FALSE(notice.Visible);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 0);

    // Between games it returns to the game hall.
    client->game.GameInProgress = false;
    net::PlaceOtherExit(*client, "x");
    Click(notice, "imgOK");
    EXPECT_FALSE(notice.Visible);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);

    // Cancel keeps the user at the table; the continue button then leads back
    // to the game hall without sending anything.
    net::PlaceOtherExit(*client, "x");
    Click(notice, "imgCancel");
    EXPECT_FALSE(notice.Visible);
    EXPECT_TRUE(client->game.seats.LeaveOnContinue);
    // Button 2 of AnNiu now follows LeaveOnContinue. It closes the socket without a leave packet
    // and makes the second restore request to the lobby.
    Click(Main(), "AnNiu", 2);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(socket.State(), platform::SocketState::Closed);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 2);
}

TEST_F(LeavingTest, TheInformationPageOpensOnThePortal) {
    StartAndLogIn();
    // Button 7 opens one page, built from the portal host held in the table state.
    Click(Main(), "AnNiu", 7);
    ASSERT_EQ(desktop.webPages.size(), 1u);
    EXPECT_EQ(desktop.webPages[0],
              "http://" + client->table.PortalHost + "/gameinfo/qorvu/index.php");
}

}  // namespace
}  // namespace tw::testing
