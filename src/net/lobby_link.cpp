// Window messages with the game hall, dropping and leaving the table.
#include "net/lobby_link.h"

#include "cards/play_display.h"
#include "cards/play_submission.h"
#include "client/client.h"
#include "game/prompts.h"
#include "game/table_lifecycle.h"
#include "net/protocol/session_messages.h"
#include "net/proxy_handshake.h"
#include "net/seats.h"
#include "net/send_queue.h"
#include "net/startup.h"
#include "records/game_records.h"
#include "table/tool_buttons.h"

namespace tw::net {

namespace {

// Sends synchronously. The client ends when the hall window is missing or the send fails.
void SendToLobby(Client &client, std::uint32_t command) {
    platform::WindowMessages &windows = client.services.windows;
    if (!windows.Exists(table::kLobbyCaption) ||
        !windows.Send(table::kLobbyCaption, {platform::kSysCommand, command, 0})) {
        client.services.desktop.Terminate(0);
    }
}

// With answer set, the hall is told leave-now once the table has closed.
void LeaveAndClose(Client &client, bool answer) {
    auto close = [&client, answer] {
        game::CloseTable(client);
        if (answer) {
            PostToLobby(client, kLobbyLeaveNow);
        }
    };
    if (client.services.socket.State() == platform::SocketState::Connected) {
        // The link watch stops so the hang-up after the leave message is not taken for a lost
        // connection. The close then runs when the leave wait ends.
        Disarm(client.net.Channels[kLinkWatch]);
        SendLeaveNow(client, close);
    } else {
        close();
    }
}

void StopAwaitingLobby(Client &client) {
    client.net.AwayFromTable = false;
    client.timers.HallWatch->SetEnabled(false);
}

}  // namespace

void PostToLobby(Client &client, std::uint32_t number) {
    // Posts without waiting, and the result is not checked, unlike SendToLobby.
    client.services.windows.Post(table::kLobbyCaption, {number, 0, 0});
}

void RestoreLobby(Client &client) {
    SendToLobby(client, platform::kCommandRestore);
}

void MinimizeLobby(Client &client) {
    SendToLobby(client, platform::kCommandMinimise);
}

// Answers every message with 0; unknown numbers are ignored.
std::uint32_t LobbyWndProc(Client &client, const platform::WindowMessage &message) {
    switch (message.Number) {
        case kLobbyStatus:
            // Reports status while a game is on, and leave-now otherwise.
            PostToLobby(client, client.game.GameInProgress ? kLobbyStatus : kLobbyLeaveNow);
            break;
        case kLobbyLeaveIfPossible:
            // Leaving is refused while logging in or during a game; otherwise the table closes and
            // the hall hears leave-now.
            if (client.net.LoginPending) {
                PostToLobby(client, kLobbyBusyLoggingIn);
            } else if (client.game.GameInProgress) {
                PostToLobby(client, kLobbyStatus);
            } else {
                LeaveAndClose(client, true);
            }
            break;
        case kLobbyLeaveNow:
            LeaveAndClose(client, false);
            break;
        case kLobbyConnect:
            client.net.GameDataMode = true;
            // A new login, also after a reconnect try had made it a reconnect.
            client.net.LoginPacket.MsgType = protocol::kLogin;
            // A mode other than these two opens no connection, but the steps below still run.
            if (client.net.Command.ConnectMode == kConnectDirect) {
                ConnectDirect(client);
            } else if (client.net.Command.ConnectMode == kConnectProxy) {
                ConnectThroughProxy(client);
            }
            game::SetContinueLocked(client, false);
            client.forms.MainForm("Time_Img").Visible = false;
            client.forms.MainForm("Number").Visible = false;
            break;
        case platform::kSysCommand:
            // The game hall brings back a table that the boss key hid.
            if (message.WParam == platform::kCommandRestore) {
                table::RestoreFromBossKey(client);
            }
            break;
        default:
            break;
    }
    return 0;
}

// Stops the hall watch, replaces any open socket, and abandons an older wait. It then connects and
// starts the timeout and bong timers, and arms the login send last.
void ConnectDirect(Client &client) {
    StopAwaitingLobby(client);
    platform::Socket &socket = client.services.socket;
    if (socket.State() != platform::SocketState::Closed) {
        socket.Close();
    }
    client.net.FirstConnectOfTable = true;
    client.net.LoginOutstanding = true;
    // A tick still waiting for an earlier connection is abandoned.
    client.net.Waiting = ConnectionWait::None;
    client.net.TickSuspended = false;
    socket.Connect(client.net.Command.ServerHost, client.net.Command.ServerPort);
    client.timers.ConnectTimeout->SetEnabled(true);
    client.timers.TimerBong->SetEnabled(true);
    Arm(client.net.Channels[kLoginSend]);
}

void ConnectThroughProxy(Client &client) {
    StopAwaitingLobby(client);
    platform::Socket &socket = client.services.socket;
    if (socket.State() != platform::SocketState::Closed) {
        socket.Close();
    }
    // The login send is disarmed here; the proxy handshake takes the connection from this point.
    Disarm(client.net.Channels[kLoginSend]);
    client.net.FirstConnectOfTable = true;
    ProxyStart(client);
}

void AwaitLobby(Client &client) {
    // HallWatch_Timer acts only while this flag is set.
    client.net.AwayFromTable = true;
    client.timers.HallWatch->SetEnabled(true);
}

void HallWatch_Timer(Client &client) {
    // Acts only while away from the table with the socket fully closed.
    if (!client.net.AwayFromTable ||
        client.services.socket.State() != platform::SocketState::Closed) {
        return;
    }
    if (!client.services.windows.Exists(table::kLobbyCaption)) {
        // The hall has quit: no 22 will ever come.
        MainForm_Form_Unload(client);
    }
}

void SendLeaveNow(Client &client, std::function<void()> then) {
    // The leave message carries seat 0's seat bit.
    const protocol::Packet leave =
        protocol::ReadyOrLeave{client.game.seats.Hands[0].SeatBit, false}.Encode();
    // Every channel and both timers stop before the leave goes out, so nothing else is sent after
    // it.
    DisarmAll(client.net.Channels);
    client.timers.TimerBong->SetEnabled(false);
    client.timers.TimerKeepAlive->SetEnabled(false);
    SendDirect(client, leave);
    // then runs when the leave wait ends, with its own wait length after a reconnect.
    client.timers.LeaveWait->Start(client.net.Reconnected ? kLeaveWaitAfterReconnect : kLeaveWait,
                                   std::move(then));
}

}  // namespace tw::net
