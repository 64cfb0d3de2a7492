// Auto-play: the client answers the local seat's prompts for the player,
// through the same functions the table's buttons call, until the player takes
// the seat back.
#pragma once

#include "cards/auto_play_state.h"
#include "platform/clock.h"

namespace tw {
class Client;
}

namespace tw::cards {

// How often auto-play looks for an open prompt: the table's own tick.
inline constexpr platform::Milliseconds kAutoPlayLook{50};
// A prompt is answered this long after it opens, so that the other players
// can follow what happens.
inline constexpr int kAutoPlayWaitLooks = 20;
// F3 switches auto-play, as the button does (F1 is the boss key).
inline constexpr int kAutoPlayKey = 114;

// Hands the local seat to the client or takes it back: the button's look,
// the sign at the local seat and the looking timer follow.
void SetAutoPlay(Client &client, bool on);

// The button and the key: on when off, off when on.
void AutoPlayButton_Click(Client &client);

// The local seat's prompt that is open now and that a player could answer by
// hand: its buttons up and the table window usable.
SeatPrompt OpenSeatPrompt(const Client &client);

// One look of the timer: answers a prompt once it has been open long enough.
void TimerAutoPlay_Timer(Client &client);

// The button, the key, and the press on the table that takes the seat back.
void WireAutoPlay(Client &client);

}  // namespace tw::cards
