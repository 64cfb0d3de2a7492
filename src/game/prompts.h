// Opening and closing the prompts of the landlord stage and the kicks: the
// buttons of a prompt are up exactly while it is open.
#pragma once

namespace tw {
class Client;
}

namespace tw::game {

// Hides the call buttons; the local call prompt is no longer open.
void CloseCallPrompt(Client &client);
// Hides and disables the bid buttons; the local bid prompt is closed.
void CloseBidPrompt(Client &client);
// Hides the kick buttons and forgets the offer.
void CloseKickOffer(Client &client);
// Everything an earlier game may have left open: the call, bid and kick
// prompts, the play turn and the illegal-play notice.
void CloseAllPrompts(Client &client);

// Locks or unlocks the continue button; a locked one looks faint, so that it
// does not promise a start it cannot give.
void SetContinueLocked(Client &client, bool locked);

}  // namespace tw::game
