// What the game records file remembers of its own health, and the record of
// a game that waits to be written.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw::cards {

// A finished game's sheet as the keys of its section, not yet in the file.
struct PendingRecord {
    int Game = 0;
    std::vector<std::pair<std::string, std::string>> Keys;
};

struct RecordsState {
    // The user has been told that the records file cannot be written; set
    // until a game's record reaches the file again, so that a lasting fault
    // is reported once and not after every game.
    bool WriteFailureReported = false;
    // The last sheet's record until the windows have painted the sheet.
    std::optional<PendingRecord> Pending;
};

}  // namespace tw::cards
