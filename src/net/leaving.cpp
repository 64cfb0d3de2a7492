// Leaving the table and the end-of-table notice.
#include "net/leaving.h"

#include <algorithm>

#include "client/client.h"
#include "client/texts.h"
#include "game/table_lifecycle.h"
#include "net/lobby_link.h"

namespace tw::net {

namespace {

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiLetterOrDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsHexDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Back to the game hall, or the end when there is none.
void BackToLobby(Client &client) {
    // Terminate is called first when the hall window is gone; the minimise and restore follow.
    if (!client.services.windows.Exists(table::kLobbyCaption)) {
        client.services.desktop.Terminate(0);
    }
    client.forms.MainForm.State = platform::WindowState::Minimised;
    RestoreLobby(client);
}

}  // namespace

// A second press hides the open dialog. The points warning shows only while a game is on and the
// user is not a spectator.
void ToggleExitDialog(Client &client) {
    platform::Form &dialog = client.forms.frmExit;
    if (dialog.Visible) {
        dialog.Visible = false;
        return;
    }
    platform::CentreOver(dialog, client.forms.MainForm);
    dialog("Label1").Caption = texts::kReallyLeave;
    dialog("Label2").Caption = texts::kLeavingCostsPoints;
    dialog("Label2").Visible = client.game.GameInProgress && !client.net.Command.Spectator;
    const auto &buttons = client.table.Pictures.DialogButtonIds;
    // Pictures 0 and 2 of the dialog button list serve the leave and cancel buttons.
    table::LoadTablePicture(dialog("pbCloseMe"), buttons, 0);
    table::LoadTablePicture(dialog("pbCancel"), buttons, 2);
    dialog.Visible = true;
}

void frmExit_pbCancel_Click(Client &client) {
    client.forms.frmExit.Visible = false;
}

// When connected, the link watch stops first so the server's hang-up after the leave message is
// not handled as a lost connection. The dialog hides at once, and the leaving runs when the leave
// wait ends. When not connected, the client leaves immediately.
void frmExit_pbCloseMe_Click(Client &client) {
    auto leave = [&client] {
        game::DropTable(client);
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
    game::DropTable(client);
    BackToLobby(client);
}

// While a game is on, OK only hides the notice. Otherwise it goes back to the hall without
// dropping the table.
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
    // The table stays open; the continue button then leads back to the game hall.
    client.game.seats.LeaveOnContinue = true;
    client.forms.frmOtherExit.Visible = false;
}

// No check is made on the host here; OpenInformationPage checks it first.
std::string InformationPageAddress(const Client &client) {
    return "http://" + client.table.PortalHost + kInformationPagePath;
}

bool IsPlainHost(std::string_view host) {
    constexpr std::size_t kLongestHost = 253;
    constexpr std::size_t kLongestLabel = 63;
    // At most 253 characters in all and at most 63 per label.
    if (host.empty() || host.size() > kLongestHost) {
        return false;
    }
    if (host.front() == '[') {
        // An IPv6 address in its brackets.
        if (host.size() < 4 || host.back() != ']') {
            return false;
        }
        const std::string_view inside = host.substr(1, host.size() - 2);
        return inside.find(':') != std::string_view::npos &&
               std::all_of(inside.begin(), inside.end(),
                           [](char c) { return IsHexDigit(c) || c == ':' || c == '.'; });
    }
    // A host name or an IPv4 address: dot-separated labels of letters,
    // digits and inner hyphens. Anything else (a scheme, user info, a port,
    // a path, blanks, control characters) would change what the address opens.
    std::size_t start = 0;
    // Each pass checks one label. An empty label rejects "a..b", a leading dot and a trailing dot.
    // "my-host.lan" passes, while "-a.b" and "a.b:80" fail.
    while (true) {
        const std::size_t dot = host.find('.', start);
        const std::string_view label = host.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' ||
            label.back() == '-') {
            return false;
        }
        if (!std::all_of(label.begin(), label.end(),
                         [](char c) { return IsAsciiLetterOrDigit(c) || c == '-'; })) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        start = dot + 1;
    }
}

void OpenInformationPage(Client &client) {
    if (!IsPlainHost(client.table.PortalHost)) {
        return;
    }
    client.services.desktop.OpenWebPage(InformationPageAddress(client));
}

void WireLeavingButtons(Client &client) {
    platform::Form &exit = client.forms.frmExit;
    exit.OnClick("pbCloseMe", [&client](platform::Element &) { frmExit_pbCloseMe_Click(client); });
    exit.OnClick("pbCancel", [&client](platform::Element &) { frmExit_pbCancel_Click(client); });
    // Clicks on the form are routed to the handlers registered by name above.
    exit.Events.Click = [&exit](platform::Element &element) { exit.RouteClick(element); };
    // Closing the exit dialog any other way acts as Cancel.
    exit.Events.Unload = [&client] { frmExit_pbCancel_Click(client); };

    platform::Form &notice = client.forms.frmOtherExit;
    notice.OnClick("imgOK", [&client](platform::Element &) { frmOtherExit_imgOK_Click(client); });
    notice.OnClick("imgCancel",
                   [&client](platform::Element &) { frmOtherExit_imgCancel_Click(client); });
    notice.Events.Click = [&notice](platform::Element &element) { notice.RouteClick(element); };
    // Closing the notice only hides it, leaving the table as it is.
    notice.Events.Unload = [&notice] { notice.Visible = false; };
}

}  // namespace tw::net
