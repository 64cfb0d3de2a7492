// The hint button: raises, press after press, the next set of cards of the
// hand that could beat the play on the table.
#pragma once

namespace tw {
class Client;
}

namespace tw::cards {

// With nothing in the hand to beat the table the press passes for the player.
// A lead gets only the hint's sound, unless the lead suggestion is on: then
// the press raises the bots' library's best lead, and each further press the
// next best.
void ShowHint(Client &client);

// The lead suggestion in the settings file, off unless the user switched it on.
inline constexpr const char *kLeadHintSection = "LeadHint";
inline constexpr const char *kLeadHintKey = "On";
// Start-up: the switch as the user left it.
void LoadLeadHintSetting(Client &client);
// The settings dialog's row: switches it and remembers it.
void SetLeadHintOn(Client &client, bool on);

}  // namespace tw::cards
