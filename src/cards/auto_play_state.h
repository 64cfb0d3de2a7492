// What auto-play remembers: whether the client holds the local seat, and the
// prompt of that seat it is waiting to answer.
#pragma once

namespace tw::cards {

// The prompts of the local seat that auto-play answers.
enum class SeatPrompt { None, Call, Bid, Kick, Play };

struct AutoPlayState {
    bool On = false;
    // The prompt seen open at the last look, and for how many looks it has
    // been open; a prompt that closes and opens again counts afresh.
    SeatPrompt Prompt = SeatPrompt::None;
    int OpenLooks = 0;
    // Logged in at the table since auto-play was switched on: a later
    // logout outside a game means the table was left.
    bool LoggedInSeen = false;
};

}  // namespace tw::cards
