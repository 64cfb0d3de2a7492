// The reconnect controller and the reconnect result.
#include "net/reconnect.h"

#include "client/client.h"
#include "client/texts.h"
#include "net/lobby_link.h"
#include "net/protocol/session_messages.h"
#include "net/proxy_handshake.h"
#include "table/forms.h"

namespace tw::net {

// A second load while already loaded changes nothing, so attempts already made are not reset.
void LoadReconnectController(Client &client) {
    ReconnectState &reconnect = client.net.Reconnect;
    if (reconnect.Loaded) {
        return;
    }
    reconnect.Loaded = true;
    reconnect.AttemptCount = 0;
    // With Countdown at 0, the first TimerReconnect tick takes it to -1, which stops that timer
    // and starts TimerCount.
    reconnect.Countdown = 0;
    client.timers.TimerReconnect->SetEnabled(true);
    client.timers.TimerCount->SetEnabled(false);
}

void UnloadReconnectController(Client &client) {
    client.net.Reconnect.Loaded = false;
    client.timers.TimerReconnect->SetEnabled(false);
    client.timers.TimerCount->SetEnabled(false);
}

void TimerReconnect_Timer(Client &client) {
    ReconnectState &reconnect = client.net.Reconnect;
    --reconnect.Countdown;
    if (reconnect.Countdown < 1) {
        client.timers.TimerReconnect->SetEnabled(false);
        reconnect.Countdown = 0;
        client.timers.TimerCount->SetEnabled(true);
    }
}

void TimerCount_Timer(Client &client) {
    ReconnectState &reconnect = client.net.Reconnect;
    // Each TimerCount tick checks, in this order, for a connection, for exhausted tries, and for a
    // game still in progress. With kReconnectTries 21, ticks 1 to 21 make attempts, and the 22nd
    // tick without a connection gives up.
    if (client.services.socket.State() == platform::SocketState::Connected) {
        // The reconnect goes on with the reconnect result.
        UnloadReconnectController(client);
    } else if (reconnect.AttemptCount >= kReconnectTries) {
        client.services.desktop.MessageBox("", texts::kReconnectFailed);
        RestoreLobby(client);
        client.services.desktop.Terminate(0);
    } else if (client.game.GameInProgress) {
        ++reconnect.AttemptCount;
        ReconnectAttempt(client);
    } else {
        // The game ended meanwhile: no more tries. The controller is unloaded
        // so that a loss in a later game starts its tries afresh.
        UnloadReconnectController(client);
    }
}

void ReconnectAttempt(Client &client) {
    platform::Form &main = client.forms.MainForm;
    main("Sysmsg", 1).Lines.clear();
    table::ShowNotice(main("Sysmsg", 0), texts::kReconnecting);
    // Turns the login packet into a reconnect that carries the session tag last taken by
    // PacketDispatcher.
    client.net.LoginPacket.MsgType = protocol::kReconnect;
    client.net.LoginPacket.Tag = client.net.Tag;
    // A direct connect carries game data at once; on the proxy path ProxyStart sets this back to
    // false.
    client.net.GameDataMode = true;
    client.services.socket.Close();
    client.net.FirstConnectOfTable = false;
    if (client.net.Command.ConnectMode == kConnectDirect) {
        client.net.LoginOutstanding = true;
        client.services.socket.Connect(client.net.Command.ServerHost,
                                       client.net.Command.ServerPort);
        // Arms kLoginSend, whose threshold of 4 ticks places the send about 200 ms after the
        // connect starts.
        Arm(client.net.Channels[kLoginSend]);
    } else if (client.net.Command.ConnectMode == kConnectProxy) {
        // On the proxy path HandshakeDone sends the packet itself, so the channel must not send it
        // as well.
        Disarm(client.net.Channels[kLoginSend]);
        ProxyStart(client);
    }
}

void HandleReconnectResult(Client &client, const protocol::ReconnectResult &result) {
    if (!result.Accepted()) {
        client.services.desktop.MessageBox("", texts::kReconnectRefused);
        RestoreLobby(client);
        client.services.desktop.Terminate(0);
    }
    // LoggedIn lets the turn and start clock channels, which need a login, count again.
    client.net.LoggedIn = true;
    client.net.Reconnected = true;
    platform::Form &main = client.forms.MainForm;
    main("Sysmsg", 1).Lines.clear();
    table::ShowNotice(main("Sysmsg", 0), texts::kReconnectAccepted);
}

}  // namespace tw::net
