// The card subsystem's state: the plays on the table and what their display
// changed, the card counter, auto-play, keyboard play and the plays seen.
#pragma once

#include "cards/auto_play_state.h"
#include "cards/card_counter_state.h"
#include "cards/keyboard_play_state.h"
#include "cards/play_display_state.h"
#include "cards/play_view_state.h"
#include "cards/seen_plays_state.h"

namespace tw::cards {

struct CardsState {
    PlayDisplayState plays;
    PlayViewState playView;
    CardCounterState cardCounter;
    AutoPlayState autoPlay;
    KeyboardPlayState keyboardPlay;
    SeenPlaysState seen;
};

}  // namespace tw::cards
