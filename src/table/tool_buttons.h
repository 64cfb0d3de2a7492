// The tool buttons AnNiu(0..8) under the table, and the table's keys: F1
// hides the table and the game hall at once (the boss key), Esc opens and
// closes the exit dialog, Alt then C opens the chat window.
#pragma once

#include <string_view>

namespace tw {
class Client;
}

namespace tw::platform {
struct Element;
}

namespace tw::table {

// The tool buttons by index.
inline constexpr int kSendButton = 0;
inline constexpr int kChatButton = 1;
inline constexpr int kContinueButton = 2;
inline constexpr int kSettingsButton = 3;
inline constexpr int kHideButton = 4;
inline constexpr int kScoreButton = 5;
inline constexpr int kHistoryButton = 6;
inline constexpr int kRulesButton = 7;
inline constexpr int kExitButton = 8;

// Key codes beyond those every form knows.
inline constexpr int kAltKey = 18;
inline constexpr int kCKey = 67;

void AnNiu_Click(Client &client, int index);

// Minimises the table and hides the windows around it.
void HideTable(Client &client);

// F1: hides the table and the game hall; the turns that come while the
// table is hidden run out at once and are not counted as idle.
void BossKey(Client &client);

// True while the boss key keeps the table minimised.
bool HiddenByBossKey(const Client &client);

// Undoes the boss key: the table comes back as it was, which also sends the
// game hall back behind it. Nothing unless the boss key hid the table.
void RestoreFromBossKey(Client &client);

// A key on the table window, with the text box that holds the focus (null:
// the table itself).
void MainForm_KeyDown(Client &client, platform::Element *focus, int keyCode, int shift);

void WireToolButtons(Client &client);
void WireKeys(Client &client);

}  // namespace tw::table
