// The sound settings dialog VosSet: the background loop, the system sounds,
// the function sounds, the table colour, the card counter and the lead
// suggestion, each switched by its row's button.
#pragma once

namespace tw {
class Client;
}

namespace tw::sound {

// The rows of the dialog, the index of their Image1 caption and Command2 switch.
inline constexpr int kBackgroundRow = 0;
inline constexpr int kEffectsRow = 1;
inline constexpr int kFunctionSoundsRow = 2;
inline constexpr int kTableColourRow = 3;
// The card counter beside the table, on or off.
inline constexpr int kCardCounterRow = 4;
// The hint's lead suggestion, on or off.
inline constexpr int kLeadHintRow = 5;

// Command1 buttons.
inline constexpr int kOkButton = 0;
inline constexpr int kCancelButton = 1;

// Connects the dialog's buttons and its window's close box.
void WireSettingsDialog(Client &client);

// Tool button 3: shows the dialog near the bottom right corner of the table
// window, or hides it as OK does.
void ToggleSettingsDialog(Client &client);

// Hides the dialog keeping every change, as OK does. Any way the dialog goes
// other than Cancel (its close box, tool button 3 again, the boss key) counts
// as OK.
void HideSettingsDialog(Client &client);

// The first showing: sizes and places the buttons and gives each switch the
// picture of its row's state.
void VosSet_Form_Load(Client &client);

// A row's switch: flips the row's setting at once.
void Command2_Click(Client &client, int row);
// OK (0) or Cancel (1): hides the dialog; Cancel first switches back every
// row switched since the dialog was last closed.
void Command1_Click(Client &client, int button);

}  // namespace tw::sound
