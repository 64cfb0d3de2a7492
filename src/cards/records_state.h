// What the game records file remembers of its own health.
#pragma once

namespace tw::cards {

struct RecordsState {
    // The user has been told that the records file cannot be written; set
    // until a game's record reaches the file again, so that a lasting fault
    // is reported once and not after every game.
    bool WriteFailureReported = false;
};

}  // namespace tw::cards
