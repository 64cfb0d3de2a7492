// Leaving the table: the exit dialog, the end-of-table notice's buttons, the
// continue button's way back to the game hall, and the information page.
#pragma once

#include <string>
#include <string_view>

namespace tw {
class Client;
}

namespace tw::net {

// The path of the game's information page on the portal.
inline constexpr const char *kInformationPagePath = "/gameinfo/qorvu/index.php";

void ToggleExitDialog(Client &client);  // the exit button
void frmExit_pbCloseMe_Click(Client &client);
void frmExit_pbCancel_Click(Client &client);
// The continue button while it leads back to the game hall.
void LeaveOnContinue_Click(Client &client);
void frmOtherExit_imgOK_Click(Client &client);
void frmOtherExit_imgCancel_Click(Client &client);
// Opens the information page on the portal; nothing when the portal's host
// is not a plain host name or address.
void OpenInformationPage(Client &client);
// A host name, an IPv4 address or a bracketed IPv6 address, and nothing more.
bool IsPlainHost(std::string_view host);
std::string InformationPageAddress(const Client &client);

// The buttons of the exit dialog and the notice.
void WireLeavingButtons(Client &client);

}  // namespace tw::net
