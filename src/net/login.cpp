// Logging in, the login result and the keep-alive.
#include "net/login.h"

#include "client/client.h"
#include "client/texts.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"
#include "net/proxy_handshake.h"
#include "net/pump.h"
#include "net/send_queue.h"
#include "net/startup.h"
#include "records/game_records.h"
#include "table/forms.h"
#include "table/web_panes.h"

namespace tw::net {

namespace {

// Sends the login Packet once the socket is up, then goes on with the tick
// that the wait interrupted.
void FinishLoginSend(Client &client) {
    // The wait and the connect timeout are cleared first, so a late Winsock1_Connect or
    // ConnectTimeout_Timer finds nothing left to do for this connection. LoginPending stays set
    // until HandleLoginResult clears it.
    NetState &net = client.net;
    net.Waiting = ConnectionWait::None;
    client.timers.ConnectTimeout->SetEnabled(false);
    net.LoginPending = true;
    PostToLobby(client, kLobbyLeaveIfPossible);
    // The login Packet goes straight to the socket rather than through the send queue, because
    // queued Packets wait behind it while LoginOutstanding is set; clearing that flag afterwards
    // lets them go out.
    SendDirect(client, net.LoginPacket.Encode());
    net.LoginOutstanding = false;
    // The link-watch channel takes over from the login-send channel, whose tick count is reset so
    // a later login starts from zero.
    Arm(net.Channels[kLinkWatch]);
    Disarm(net.Channels[kLoginSend]);
    net.Channels[kLoginSend].Ticks = 0;
}

// The first connection of a table could not be made: tell the user and
// hand the table back to the game hall.
void FirstConnectionFailed(Client &client) {
    // When the load event was waiting for the proxy to accept, it is finished here, because
    // Winsock1_Connect will no longer do it for this connection.
    if (client.net.Proxy.FinishLoadWhenConnected) {
        FinishLoad(client);
    }
    // Clearing the wait keeps Winsock1_Error and ConnectTimeout_Timer from calling this a second
    // time for the same connection, since both check Waiting first.
    client.net.Waiting = ConnectionWait::None;
    client.timers.ConnectTimeout->SetEnabled(false);
    client.services.desktop.MessageBox("", texts::kConnectFailed);
    game::ReturnToLobby(client);
    // A tick that waited for this connection ends as every tick does.
    ResumeTick(client);
}

// A closed socket here means the connect attempt has already ended, for example because the
// timeout closed it before LoginSend ran.
bool ConnectionFailed(const Client &client) {
    return client.services.socket.State() == platform::SocketState::Closed;
}

}  // namespace

void LoginSendWork(Client &client) {
    // Message 22 is posted to the hall before the socket state is checked, so it goes out on both
    // paths.
    PostToLobby(client, kLobbyConnect);
    if (client.services.socket.State() == platform::SocketState::Connected) {
        FinishLoginSend(client);
        return;
    }
    // Not yet connected: Winsock1_Connect sends the Packet and resumes the tick later. Only the
    // first connection of a table fails at once on a closed socket; a reconnect try just keeps
    // waiting.
    client.net.Waiting = ConnectionWait::Login;
    if (client.net.FirstConnectOfTable && ConnectionFailed(client)) {
        FirstConnectionFailed(client);
    }
}

void Winsock1_Connect(Client &client) {
    client.timers.ConnectTimeout->SetEnabled(false);
    // The socket event is routed by why the client was waiting. With no wait set, only the timeout
    // is stopped.
    if (client.net.Waiting == ConnectionWait::Proxy) {
        ProxyConnected(client);
        if (client.net.Proxy.FinishLoadWhenConnected) {
            FinishLoad(client);
        }
    } else if (client.net.Waiting == ConnectionWait::Login) {
        FinishLoginSend(client);
        // The tick was interrupted while it waited for this connection, so it goes on from
        // ResumeTickAt.
        ResumeTick(client);
    }
}

void Winsock1_Close(Client &client) {
    client.services.socket.Close();
}

// The socket is closed unless it already is. Only the first connection of a table with a wait
// pending ends the table; a failed reconnect try leaves the socket closed for the next try.
void Winsock1_Error(Client &client, platform::SocketError) {
    if (client.services.socket.State() != platform::SocketState::Closed) {
        client.services.socket.Close();
    }
    if (client.net.FirstConnectOfTable && client.net.Waiting != ConnectionWait::None) {
        FirstConnectionFailed(client);
    }
}

void ConnectTimeout_Timer(Client &client) {
    // The timer is disabled at once, so each connect attempt gets at most one timeout. A connected
    // socket or a reconnect try leaves things as they are.
    client.timers.ConnectTimeout->SetEnabled(false);
    if (client.services.socket.State() == platform::SocketState::Connected ||
        !client.net.FirstConnectOfTable) {
        return;
    }
    client.services.socket.Close();
    if (client.net.Waiting != ConnectionWait::None) {
        FirstConnectionFailed(client);
    }
    // Otherwise LoginSend has not run yet and finds the socket closed.
}

void HandleLoginResult(Client &client, const protocol::LoginResult &result) {
    // The keep-alive is started on every result, before it is known whether the login was
    // accepted.
    client.timers.TimerKeepAlive->SetEnabled(true);
    if (client.forms.frmOtherExit.Visible) {
        // The notice of an earlier table is still up: that table is over.
        client.forms.frmOtherExit.Visible = false;
        game::DropTable(client);
    }
    client.net.LoginPending = false;
    platform::Form &main = client.forms.MainForm;
    if (result.Result == protocol::LoginResult::kAccepted) {
        client.net.LoggedIn = true;
        table::ShowNotice(main("Sysmsg", 0), texts::kConnected);
        table::ShowNotice(main("Sysmsg", 1),
                          std::string(texts::kWelcome) + client.table.PortalHost);
        PostToLobby(client, kLobbyLeaveIfPossible);
        client.game.clocks.IdleLimit = result.IdleLimit;
        client.game.clocks.LoginTurnTime = result.TurnTime;
        // With HiddenShortensTurn set, the turn time drops to 2 while the server's value stays in
        // LoginTurnTime. For example, a result TurnTime of 20 gives TurnTime 2 and LoginTurnTime
        // 20.
        client.game.clocks.TurnTime = client.game.clocks.HiddenShortensTurn ? 2 : result.TurnTime;
        client.table.FirstWebAddress = result.FirstAddress;
        client.table.SecondWebAddress = result.SecondAddress;
        table::OpenWebPanes(client, result.FirstAddress, result.SecondAddress);
        // Each seat's score caption is emptied, the run totals are reset and the records file is
        // removed, so the accepted session starts without totals from before.
        for (int v = 0; v < game::kSeats; ++v) {
            client.forms.Hero("sunScore", v).Caption.clear();
        }
        client.game.seats.RunTotals = {};
        records::RemoveRecordsFile(client);
        return;
    }
    // A rejected login tells the hall with 22 and shows why: kGameFailed has its own text, and any
    // other result counts as failed verification. The hall is brought back before the client ends
    // with code 0.
    PostToLobby(client, kLobbyConnect);
    table::ShowNotice(main("Sysmsg", 0), result.Result == protocol::LoginResult::kGameFailed
                                             ? texts::kGameFailedToStart
                                             : texts::kVerificationFailed);
    RestoreLobby(client);
    client.services.desktop.Terminate(0);
}

void TimerKeepAlive_Timer(Client &client) {
    // The keep-alive carries the seat bit of hand 0.
    SendPacket(client, protocol::KeepAlive{client.game.seats.Hands[0].SeatBit}.Encode());
}

}  // namespace tw::net
