// Start-up: instance check, game hall, command line, login packet, connect.
#include "net/startup.h"

#include "cards/card_counter_panel.h"
#include "cards/hint_press.h"
#include "client/client.h"
#include "client/texts.h"
#include "net/lobby_link.h"
#include "platform/text_codec.h"
#include "sound/sound.h"
#include "table/forms.h"
#include "table/layout.h"

namespace tw::net {

namespace {

// Below a table scale of 1 the caption font is set to 10, or to 8 when the text is longer than 10
// characters (for example, scale 0.8 and a 12-character place give 8). At scale 1 or more the font
// size is left unchanged.
void ShowLocation(Client &client, const std::string &text) {
    platform::Element &location = client.forms.MainForm("Location");
    if (client.table.TableScale < 1) {
        location.FontSize = 10;
        if (platform::Utf8Length(text) > 10) {
            location.FontSize -= 2;
        }
    }
    location.Caption = text;
}

// The procedure captures the client by reference, so messages reach it until Form_Unload stops
// listening under the same caption.
void ListenToLobby(Client &client) {
    client.services.windows.Listen(table::kTableCaption, [&client](const auto &message) {
        return LobbyWndProc(client, message);
    });
}

}  // namespace

void MainForm_Form_Load(Client &client) {
    platform::Desktop &desktop = client.services.desktop;
    // When another instance holds the lock, the hall is restored and the process ends. Terminate
    // never returns, so the rest of the load runs only in the instance that holds the lock.
    if (!desktop.AcquireInstanceLock()) {
        desktop.MessageBox(texts::kWarningTitle, texts::kAlreadyRunning);
        RestoreLobby(client);
        desktop.Terminate(0);
    }
    RestoreLobby(client);

    client.game.clocks.TurnTime = 20;
    client.game.clocks.HiddenShortensTurn = false;
    table::ChooseTableScale(client);

    // Every tick channel is stopped and the link watch count starts afresh, so no drain, clock or
    // watch work runs until something arms it again.
    DisarmAll(client.net.Channels);
    client.game.round.AwaitingCall = false;
    client.net.LoginPending = false;
    sound::StartSound(client);

    client.net.SilenceCount = 0;
    client.game.TableReset = false;
    client.game.seats.SeatedCount = 0;
    client.game.ReadyPressed = false;
    table::SetUpTable(client);
    cards::LoadCardCounterSetting(client);
    cards::LoadLeadHintSetting(client);
    client.game.seats.GamesPlayed = 0;

    const std::string &line = client.services.commandLine;
    // An empty command line means the client was not started from the hall, and it ends with code
    // 0. A line that does not parse restores the hall and ends with code 1.
    if (line.empty()) {
        desktop.MessageBox(texts::kWarningTitle, texts::kStartFromLobby);
        desktop.Terminate(0);
    }
    const std::optional<CommandLine> parsed = ParseCommandLine(line);
    if (!parsed) {
        RestoreLobby(client);
        desktop.Terminate(1);
    }
    client.net.Command = *parsed;
    ShowLocation(client, parsed->LocationText);
    client.game.seats.Hands[0].LoginId = parsed->LoginId;

    table::ShowNotice(client.forms.MainForm("Sysmsg", 0), texts::kConnecting);

    client.timers.TimerBong->SetEnabled(false);
    client.net.GameDataMode = true;
    // The login Packet takes the key. Clearing it from the kept command line leaves the Packet as
    // its only holder.
    client.net.LoginPacket = {protocol::kLogin, parsed->LoginId, parsed->LoginKey, {}};
    // The key lives in the login Packet only.
    client.net.Command.LoginKey.clear();

    // With the proxy still pending, FinishLoad is deferred through the flag. The direct mode, a
    // proxy that has already connected and the hall-waiting mode all finish the load here.
    if (client.net.Command.ConnectMode == kConnectDirect) {
        ConnectDirect(client);
    } else if (client.net.Command.ConnectMode == kConnectProxy) {
        ConnectThroughProxy(client);
        if (client.net.Waiting == ConnectionWait::Proxy) {
            // The table shows once the proxy has accepted the connection.
            client.net.Proxy.FinishLoadWhenConnected = true;
            return;
        }
    } else {
        // No connection is made in this mode: the client waits for the hall.
        AwaitLobby(client);
    }
    FinishLoad(client);
}

// Clearing the flag first means a deferred load is no longer pending once it has run.
void FinishLoad(Client &client) {
    client.net.Proxy.FinishLoadWhenConnected = false;
    client.forms.MainForm.Visible = true;
    table::PlaceTableControls(client);
    client.game.seats.Hands[0].SeatBit = 0;
    client.net.Reconnected = false;
    client.game.seats.LeaveOnContinue = false;
    if (client.net.Command.Spectator) {
        client.game.seats.GamesPlayed = 0;
    }
    ListenToLobby(client);
}

void MainForm_Form_Resize(Client &client) {
    platform::Form &main = client.forms.MainForm;
    // A minimise changes nothing. Any other resize pins the table at the top-left, drops topmost,
    // minimises the hall, clears the hidden-window turn rules and the timeout count, and restores
    // the turn time from LoginTurnTime.
    if (main.State == platform::WindowState::Minimised) {
        return;
    }
    main.Left = 0;
    main.Top = 0;
    main.Topmost = false;
    MinimizeLobby(client);
    client.game.clocks.HiddenStopsTimeouts = false;
    client.game.clocks.HiddenShortensTurn = false;
    // The server's turn time stays in force; restoring the window must not
    // overwrite it.
    client.game.clocks.TurnTime = client.game.clocks.LoginTurnTime;
    client.game.clocks.TimeoutCount = 0;
}

void MainForm_Form_Unload(Client &client) {
    // Listening stops before sound closes and the process ends, and Terminate does not return.
    client.services.windows.StopListening(table::kTableCaption);
    sound::CloseSound(client);
    client.services.desktop.Terminate(0);
}

}  // namespace tw::net
