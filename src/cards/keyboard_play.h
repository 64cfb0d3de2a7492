// Keyboard play on the table window: rank keys raise cards, Backspace lowers
// the last of them, Enter plays, Space passes, H hints, R sorts, S opens the
// statistics window and F2 shows the keys. Each key does what its mouse action does, through the
// same handlers, and only when that action is open to the mouse at that moment.
#pragma once

namespace tw {
class Client;
namespace platform {
struct Element;
}
}  // namespace tw

namespace tw::cards {

// The rank a key stands for (3..10, J 11 .. A 14, 2 15, small joker 16, big
// joker 17), or 0 when it stands for none. keyCode is the key's virtual-key
// number: '0'..'9' and 'A'..'Z', whatever the case typed.
int RankOfKey(int keyCode);

// A key on the table window; focus is the text box holding the keyboard
// focus, null when the table has it.
void KeyboardPlay_KeyDown(Client &client, const platform::Element *focus, int keyCode, int shift);

// Shows or hides the short help that lists the keys.
void ToggleKeyHelp(Client &client);

void WireKeyboardPlay(Client &client);

}  // namespace tw::cards
