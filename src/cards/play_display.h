// Every seat's play on the table (MsgType 6): the play to beat, the other
// seats' cards with frames over wild cards, bubbles, sounds, the multiplier,
// the turn that follows; and the previous-trick view.
#pragma once

#include "net/protocol/play_messages.h"
#include "platform/clock.h"

namespace tw {
class Client;
}

namespace tw::cards {

// The previous-trick view stays up this long.
inline constexpr platform::Milliseconds kPreviousTrickTime{3000};
// A bomb's list holds at most this many (kind, rank) pairs.
inline constexpr int kMaxBombs = 20;

// The handler of MsgType 6: a seat has played or passed, and the turn goes on.
void HandlePlayReport(Client &client, const protocol::PlayReport &report);

// The two halves of a report: a play (Count above 0) and a pass.
void ShowPlay(Client &client, const protocol::PlayReport &report);
void ShowPass(Client &client, const protocol::PlayReport &report);

// The previous-trick button (Operation(4)): every seat's play before its
// current one, for a few seconds. Nothing while no game is played or while
// the view is up already.
void ShowPreviousTrick(Client &client);
// Timerformer's tick: the view ends.
void Timerformer_Timer(Client &client);
// Ends the previous-trick view when it is up, putting back exactly what was
// visible when the button was pressed, and stops Timerformer. Anything that
// changes the plays on the table calls this first.
void EndPreviousTrickView(Client &client);

// lblBeishu shows Multiplier; a multiplier back at 1 gives the label its own
// font size again.
void ShowMultiplier(Client &client);

}  // namespace tw::cards
