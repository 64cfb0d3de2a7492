// Leaving the table: the exit dialog, the end-of-table notice's buttons, the
// continue button's way back to the game hall, and the information page.
#pragma once

#include <string>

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
void OpenInformationPage(Client &client);
std::string InformationPageAddress(const Client &client);

// The exit button, the information button, the continue button's way back to
// the game hall, and the buttons of the exit dialog and the notice.
void WireLeavingButtons(Client &client);

}  // namespace tw::net
