// Leaving the table and the end-of-table notice.
#include "net/leaving.h"

#include "client/client.h"
#include "client/texts.h"
#include "game/score_sheet.h"
#include "net/lobby_link.h"

namespace tw::net {

namespace {

void CentreOver(platform::Form &dialog, const platform::Form &main) {
    dialog.Left = main.Left + (main.Width - dialog.Width) / 2;
    dialog.Top = main.Top + (main.Height - dialog.Height) / 2;
}

// Back to the game hall, or the end when there is none.
void BackToLobby(Client &client) {
    if (!client.services.windows.Exists(table::kLobbyCaption)) {
        client.services.desktop.Terminate(0);
    }
    client.forms.MainForm.State = platform::WindowState::Minimised;
    RestoreLobby(client);
}

}  // namespace

void ToggleExitDialog(Client &client) {
    platform::Form &dialog = client.forms.frmExit;
    if (dialog.Visible) {
        dialog.Visible = false;
        return;
    }
    CentreOver(dialog, client.forms.MainForm);
    dialog("Label1").Caption = texts::kReallyLeave;
    dialog("Label2").Caption = texts::kLeavingCostsPoints;
    dialog("Label2").Visible = client.game.GameInProgress && !client.net.Command.Spectator;
    const auto &buttons = client.table.Pictures.DialogButtonIds;
    table::LoadTablePicture(dialog("pbCloseMe"), buttons, 0);
    table::LoadTablePicture(dialog("pbCancel"), buttons, 2);
    dialog.Visible = true;
}

void frmExit_pbCancel_Click(Client &client) {
    client.forms.frmExit.Visible = false;
}

void frmExit_pbCloseMe_Click(Client &client) {
    auto leave = [&client] {
        DropTable(client);
        BackToLobby(client);
        client.forms.frmExit.Visible = false;
    };
    if (client.services.socket.State() == platform::SocketState::Connected) {
        Disarm(client.net.Channels[kLinkWatch]);
        client.net.Channels[kLinkWatch].Ticks = 0;
        client.forms.frmExit.Visible = false;
        SendLeaveNow(client, leave);
    } else {
        leave();
    }
}

void LeaveOnContinue_Click(Client &client) {
    DropTable(client);
    BackToLobby(client);
}

void frmOtherExit_imgOK_Click(Client &client) {
    platform::Form &dialog = client.forms.frmOtherExit;
    if (client.game.GameInProgress) {
        dialog.Visible = false;
        return;
    }
    BackToLobby(client);
    dialog.Visible = false;
}

void frmOtherExit_imgCancel_Click(Client &client) {
    client.game.LeaveOnContinue = true;
    client.forms.frmOtherExit.Visible = false;
}

std::string InformationPageAddress(const Client &client) {
    return "http://" + client.table.PortalHost + kInformationPagePath;
}

void OpenInformationPage(Client &client) {
    client.services.desktop.OpenWebPage(InformationPageAddress(client));
}

void WireLeavingButtons(Client &client) {
    client.forms.MainForm.OnClick("AnNiu", [&client](platform::Element &button) {
        switch (button.Index) {
            case 2:
                if (client.game.LeaveOnContinue) {
                    LeaveOnContinue_Click(client);
                } else {
                    game::ContinueButton_Click(client);
                }
                break;
            case 7:
                OpenInformationPage(client);
                break;
            case 8:
                ToggleExitDialog(client);
                break;
            default:
                break;
        }
    });
    platform::Form &exit = client.forms.frmExit;
    exit.OnClick("pbCloseMe", [&client](platform::Element &) { frmExit_pbCloseMe_Click(client); });
    exit.OnClick("pbCancel", [&client](platform::Element &) { frmExit_pbCancel_Click(client); });
    exit.Events.Click = [&exit](platform::Element &element) { exit.RouteClick(element); };
    exit.Events.Unload = [&client] { frmExit_pbCancel_Click(client); };

    platform::Form &notice = client.forms.frmOtherExit;
    notice.OnClick("imgOK", [&client](platform::Element &) { frmOtherExit_imgOK_Click(client); });
    notice.OnClick("imgCancel",
                   [&client](platform::Element &) { frmOtherExit_imgCancel_Click(client); });
    notice.Events.Click = [&notice](platform::Element &element) { notice.RouteClick(element); };
    notice.Events.Unload = [&notice] { notice.Visible = false; };
}

}  // namespace tw::net
