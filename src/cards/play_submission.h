// The local player's turn: the play prompt, playing the raised cards,
// passing, the illegal-play notice and the answer when the clock runs out.
#pragma once

#include "cards/play_submission_state.h"

namespace tw {
class Client;
}

namespace tw::cards {

// Opens the local play prompt: a free lead forgets the play to beat; the
// play, hint and pass buttons come up with their normal pictures, the hint
// starts afresh and the turn clock runs at the local seat.
void OpenPlayPrompt(Client &client, bool freeLead);

// Closes the local play prompt, whatever is open of it: the play, hint and
// pass buttons hidden and disabled, the turn no longer the player's, the
// reading dialog unloaded with the table window enabled, the notice hidden.
// Safe to call when nothing is open.
void ClosePlayPrompt(Client &client);

// The common entry of the six buttons Operation(0..5): 0 play, 1 hint,
// 2 pass, 3 sort, 4 previous trick, 5 restore.
void Operation_Click(Client &client, int index);

// The raised cards of the local hand, natural cards first, each group in hand
// order; a card that is neither natural nor wild is left out.
Selection CollectRaisedCards(Client &client);

// The play button and the right click on a hand card: plays the raised cards,
// or opens the reading dialog when they read several ways.
void RequestPlay(Client &client);

// Checks reading k of the readings of the raised cards against the play on
// the table and sends it; the illegal-play notice when it does not beat it.
void SendReading(Client &client, int k);

// The pass button; a leader cannot pass.
void PassTurn(Client &client);

// Closes the turn and sends the pass (when the turn is still the player's):
// the pass button's work after its sound, and the hint's when it has nothing
// to offer.
void SendPass(Client &client);

// A right click on a hand card or on the table: plays the raised cards while
// the play prompt waits for the player.
void PlayByRightClick(Client &client);

// The turn clock ran out on the local player's play turn: the lowest card on
// a lead, a pass otherwise.
void TurnTimeout(Client &client);

// The illegal-play notice ChuPai.
void ShowChuPai(Client &client);
void HideChuPai(Client &client);

// The play buttons, the right click on the hand and the notice's label.
void WirePlayControls(Client &client);

}  // namespace tw::cards
