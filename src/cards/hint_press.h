// The hint button: raises, press after press, the next set of cards of the
// hand that could beat the play on the table.
#pragma once

namespace tw {
class Client;
}

namespace tw::cards {

// With nothing in the hand to beat the table the press passes for the player.
void ShowHint(Client &client);

}  // namespace tw::cards
