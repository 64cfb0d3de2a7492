// The dialog frmSelect: when the raised cards read several ways, the player
// picks the reading to play, or cancels.
#pragma once

namespace tw {
class Client;
}

namespace tw::cards {

// Labels lbSelect(0..9), one per reading; a page holds four of them.
inline constexpr int kReadingLabels = 10;
inline constexpr int kReadingsPerPage = 4;

// Shows the readings of the selection being played and disables the table
// window until the dialog is closed.
void OpenReadingDialog(Client &client);

// Unloads the dialog, if it is open, and enables the table window.
void UnloadReadingDialog(Client &client);

// The dialog's events.
void lbSelect_Click(Client &client, int k);
void lbNext_Click(Client &client);
void lbCancel_Click(Client &client);

void WireReadingDialog(Client &client);

}  // namespace tw::cards
