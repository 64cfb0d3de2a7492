// Start-up, connecting and logging in.
#include "client/texts.h"
#include "client_fixture.h"
#include "net/protocol/session_messages.h"
#include "net/startup.h"

namespace tw::testing {
namespace {

using LoginTest = ClientFixture;

// Builds a login result with the given code and the fixed values the tests check: a turn time of
// 30, an idle limit of 2 and two page addresses. These tests treat code 1 as accepted and codes 2
// and 7 as refused.
protocol::LoginResult Result(std::uint8_t code) {
    protocol::LoginResult result;
    result.Result = code;
    result.TurnTime = 30;
    result.IdleLimit = 2;
    result.FirstAddress = "http://pane.example/one";
    result.SecondAddress = "http://pane.example/two";
    return result;
}

// Form load connects to the fixture's host and port, shows the location and a connecting line, and
// asks the lobby once to restore. The login key is already gone from Command, yet the login packet
// sent later still carries it.
TEST_F(LoginTest, StartUpConnectsAndSendsTheLoginOnceConnected) {
    Make();
    net::MainForm_Form_Load(*client);
    ASSERT_EQ(socket.Connects().size(), 1u);
    EXPECT_EQ(socket.Connects()[0].Host, "127.0.0.1");
    EXPECT_EQ(socket.Connects()[0].Port, 4000);
    EXPECT_EQ(client->forms.MainForm("Location").Caption, "大厅一号桌");
    EXPECT_EQ(client->forms.MainForm("Sysmsg", 0).Lines.front(), texts::kConnecting);
    EXPECT_TRUE(client->forms.MainForm.Visible);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    EXPECT_TRUE(client->net.Command.LoginKey.empty());

    // The fourth tick is the 200 ms mark at which LoginSend runs and posts 22. While it waits for
    // the connection the tick is suspended, so ten more ticks change nothing and the heartbeat
    // stays off.
    Ticks(3);
    EXPECT_TRUE(PostedToLobby().empty());
    Ticks(1);  // LoginSend: 200 ms after the connect
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{22}));
    Ticks(10);  // still waiting: no tick runs meanwhile
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{22}));
    EXPECT_FALSE(client->timers.TimerBong->Enabled());

    // Accepting the connection posts 771, sends the login and turns the heartbeat back on. The
    // link-watch channel is armed and LoginSend is disarmed.
    socket.Accept();
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{22, 771}));
    EXPECT_TRUE(client->net.LoginPending);
    EXPECT_TRUE(client->timers.TimerBong->Enabled());
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The login packet is 272 bytes long: byte 3 is 18, the login id starts at byte 16, the key
    // starts at byte 32, and byte 260 is 0.
    ASSERT_EQ(sent[0].size(), 272u);
    EXPECT_EQ(sent[0][3], 18);
    EXPECT_EQ(std::string(sent[0].begin() + 16, sent[0].begin() + 21), "user1");
    EXPECT_EQ(std::string(sent[0].begin() + 32, sent[0].begin() + 36), "key1");
    EXPECT_EQ(sent[0][260], 0);
    EXPECT_TRUE(client->net.Channels[net::kLinkWatch].Armed);
    EXPECT_FALSE(client->net.Channels[net::kLoginSend].Armed);
}

TEST_F(LoginTest, AnAcceptedLoginKeepsTheConnectionAlive) {
    Make();
    client->game.clocks.HiddenShortensTurn = false;
    net::MainForm_Form_Load(*client);
    Ticks(4);
    socket.Accept();
    // Sent drains everything sent so far, so this call discards the login and later checks see
    // only new packets.
    Sent();
    Deliver(Result(1).Encode());
    Ticks(2);
    // An accepted result takes the turn time and idle limit from the packet, writes the connected
    // and welcome lines, loads both page addresses and posts 771 a second time.
    EXPECT_TRUE(client->net.LoggedIn);
    EXPECT_FALSE(client->net.LoginPending);
    EXPECT_EQ(client->game.clocks.TurnTime, 30);
    EXPECT_EQ(client->game.clocks.IdleLimit, 2);
    auto &main = client->forms.MainForm;
    EXPECT_EQ(main("Sysmsg", 0).Lines.front(), texts::kConnected);
    EXPECT_EQ(main("Sysmsg", 1).Lines.front().rfind(texts::kWelcome, 0), 0u);
    EXPECT_EQ(main("WebBrowser1").Caption, "http://pane.example/one");
    EXPECT_EQ(main("WebBrowser2").Caption, "http://pane.example/two");
    EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{22, 771, 771}));

    // No keep-alive goes out in about the first five seconds. One has gone out by ten seconds, and
    // two more follow in the next ten.
    Seconds(4.9);
    Ticks(1);
    EXPECT_TRUE(Sent().empty());
    Seconds(5);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], protocol::kKeepAlive);
    Seconds(10);
    EXPECT_EQ(Sent().size(), 2u);
}

// With HiddenShortensTurn set, the turn time becomes 2 instead of the server's 30. An empty first
// address leaves the first pane showing what it had before.
TEST_F(LoginTest, TheBossKeyShortensTheTurnAndAnEmptyFirstAddressLeavesThePane) {
    Make();
    net::MainForm_Form_Load(*client);
    client->game.clocks.HiddenShortensTurn = true;
    client->forms.MainForm("WebBrowser1").Caption = "http://earlier/";
    Ticks(4);
    socket.Accept();
    auto result = Result(1);
    result.FirstAddress.clear();
    Deliver(result.Encode());
    Ticks(2);
    EXPECT_EQ(client->game.clocks.TurnTime, 2);
    EXPECT_EQ(client->forms.MainForm("WebBrowser1").Caption, "http://earlier/");
    EXPECT_EQ(client->forms.MainForm("WebBrowser2").Caption, "http://pane.example/two");
}

// Codes 2 and 7 each end the client two ticks after the result. Before that the client posts 22
// and makes a second restore request. The notice matches the code, and the keep-alive timer is
// left enabled.
TEST_F(LoginTest, ARefusedLoginEndsTheClientAfterTellingTheLobby) {
    struct Row {
        std::uint8_t code;
        const char *notice;
    };
    for (const Row &row : {Row{2, texts::kGameFailedToStart}, Row{7, texts::kVerificationFailed}}) {
        SCOPED_TRACE(row.code);
        hub.ClearLog();
        Make();
        net::MainForm_Form_Load(*client);
        Ticks(4);
        socket.Accept();
        Deliver(Result(row.code).Encode());
        EXPECT_TRUE(Terminates([&] { Ticks(2); }));
        EXPECT_EQ(PostedToLobby(), (std::vector<std::uint32_t>{22, 771, 22}));
        EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 2);
        EXPECT_EQ(client->forms.MainForm("Sysmsg", 0).Lines.front(), row.notice);
        EXPECT_TRUE(client->timers.TimerKeepAlive->Enabled());
        // Closing the socket lets the next row connect from scratch.
        socket.Close();
    }
}

TEST_F(LoginTest, AFirstConnectionThatFailsReturnsToTheLobby) {
    // Refused before LoginSend runs, refused while it waits, and silent for
    // 15 seconds.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        hub.ClearLog();
        desktop.boxes.clear();
        Make();
        net::MainForm_Form_Load(*client);
        if (variant == 0) {
            socket.Refuse();
            Ticks(4);
        } else if (variant == 1) {
            Ticks(4);
            socket.Refuse();
        } else {
            // The silent case times out at 15 s: there is no box at 14.9 s and one by 15.1 s.
            Seconds(14.9);
            EXPECT_TRUE(desktop.boxes.empty());
            Seconds(0.2);
        }
        // Every variant ends the same way: one connect-failed box, a second restore request, a
        // minimised window, a closed socket and LoginSend disarmed.
        ASSERT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.boxes[0].Text, texts::kConnectFailed);
        EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 2);
        EXPECT_EQ(client->forms.MainForm.State, platform::WindowState::Minimised);
        EXPECT_EQ(socket.State(), platform::SocketState::Closed);
        EXPECT_FALSE(client->net.Channels[net::kLoginSend].Armed);
        // The interrupted tick has ended: the heartbeat runs on, idle.
        EXPECT_FALSE(client->net.TickSuspended);
        EXPECT_TRUE(client->timers.TimerBong->Enabled());
        // The client stays, waiting for the lobby to ask again.
        Seconds(30);
        EXPECT_EQ(desktop.boxes.size(), 1u);
        EXPECT_EQ(desktop.terminations, 0);
    }
}

TEST_F(LoginTest, StartUpFailures) {
    // No command line: the warning, and the end, without a lobby call.
    Make("");
    // An empty command line shows the warning, terminates and never connects.
    EXPECT_TRUE(Terminates([&] { net::MainForm_Form_Load(*client); }));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Title, texts::kWarningTitle);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kStartFromLobby);
    EXPECT_TRUE(socket.Connects().empty());

    // No game hall: the end at once, without a message.
    desktop.boxes.clear();
    hub.RemoveWindow("Brelholt");
    Make();
    // With no hall window, the client terminates with no box.
    EXPECT_TRUE(Terminates([&] { net::MainForm_Form_Load(*client); }));
    EXPECT_TRUE(desktop.boxes.empty());
    EXPECT_TRUE(socket.Connects().empty());

    // A second instance.
    hub.AddRecordingWindow("Brelholt");
    hub.ClearLog();
    // A second instance shows one box and asks the lobby once to restore before terminating.
    desktop.anotherInstance = true;
    Make();
    EXPECT_TRUE(Terminates([&] { net::MainForm_Form_Load(*client); }));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kAlreadyRunning);
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 1);
    desktop.anotherInstance = false;

    // A spectator line whose number does not convert.
    hub.ClearLog();
    // A spectator remainder that is not a number fails to parse. The client terminates after two
    // restore requests and never connects.
    Make("id$key$host$4000$Room$abc");
    EXPECT_TRUE(Terminates([&] { net::MainForm_Form_Load(*client); }));
    EXPECT_EQ(LobbyCommands(platform::kCommandRestore), 2);
    EXPECT_TRUE(socket.Connects().empty());
}

TEST_F(LoginTest, SpectatorAndUnknownModes) {
    // A number after the fifth field, 3.5 here, makes a spectator, and a spectator still connects
    // to the given port.
    Make("id$key$10.1.1.1$5000$Room$3.5");
    net::MainForm_Form_Load(*client);
    EXPECT_TRUE(client->net.Command.Spectator);
    ASSERT_EQ(socket.Connects().size(), 1u);
    EXPECT_EQ(socket.Connects()[0].Port, 5000);

    Make("id$key$10.1.1.1$5000$一个很长很长很长的地方名字$7$$$$$");
    net::MainForm_Form_Load(*client);
    // Mode 7 opens no connection, so the count stays at the earlier connect. Twenty seconds then
    // pass with nothing posted to the lobby.
    EXPECT_EQ(socket.Connects().size(), 1u);  // mode 7 connects nowhere
    Seconds(20);
    EXPECT_TRUE(PostedToLobby().empty());
}

// On a 1280 by 1024 screen the table scale is 0.78125 and the long location gets font size 8. On a
// 1024 by 768 screen the scale is 1 and the short location gets size 9.
TEST_F(LoginTest, TheSmallLayoutShrinksTheLocationText) {
    desktop.screen = {1280, 1024};
    Make("id$key$h$1$一个很长很长很长的地方名字$");
    net::MainForm_Form_Load(*client);
    EXPECT_EQ(client->table.TableScale, 0.78125);
    EXPECT_EQ(client->forms.MainForm("Location").FontSize, 8);
    desktop.screen = {1024, 768};
    Make("id$key$h$1$短$");
    net::MainForm_Form_Load(*client);
    EXPECT_EQ(client->table.TableScale, 1.0);
    EXPECT_EQ(client->forms.MainForm("Location").FontSize, 9);
}

// A maximising resize brings back the login result's turn time, 25 here, resets the timeout count
// and sends one minimise command to the lobby. A minimising resize sends no command.
TEST_F(LoginTest, RestoringTheWindowKeepsTheServersTurnTime) {
    StartAndLogIn(25);
    client->game.clocks.TurnTime = 2;
    client->game.clocks.TimeoutCount = 3;
    client->forms.MainForm.State = platform::WindowState::Maximised;
    net::MainForm_Form_Resize(*client);
    EXPECT_EQ(client->game.clocks.TurnTime, 25);
    EXPECT_EQ(client->game.clocks.TimeoutCount, 0);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
    // Minimised: nothing happens.
    client->forms.MainForm.State = platform::WindowState::Minimised;
    net::MainForm_Form_Resize(*client);
    EXPECT_EQ(LobbyCommands(platform::kCommandMinimise), 1);
}

}  // namespace
}  // namespace tw::testing
