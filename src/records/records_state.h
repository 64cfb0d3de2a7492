// What outlives a game: the game records file's own health and the record
// of a game that waits to be written, and the writer of the game logs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/protocol/packet.h"
#include "platform/clock.h"
#include "records/statistics_state.h"

namespace tw::records {

// A finished game's sheet as the keys of its section, not yet in the file.
struct PendingRecord {
    int Game = 0;
    std::vector<std::pair<std::string, std::string>> Keys;
};

// The game log writer's state; logging is off while Folder is empty. The
// file itself is the log files service's.
struct GameLogState {
    std::string Folder;
    std::string Path;  // of the log being written
    platform::Milliseconds Start{0};
    // Heartbeat ticks since the client began, counted whether or not a log
    // is written (the replay reads the same count).
    std::uint32_t Ticks = 0;
    std::uint32_t StartTick = 0;
    // Records written to the current log.
    std::uint32_t Written = 0;
    // The table's Packets before the current game: the login result, the
    // seat messages and the last sheet, which the deal builds on.
    std::vector<protocol::Packet> Context;
};

struct RecordsState {
    // The user has been told that the records file cannot be written; set
    // until a game's record reaches the file again, so that a lasting fault
    // is reported once and not after every game.
    bool WriteFailureReported = false;
    // The last sheet's record until the windows have painted the sheet.
    std::optional<PendingRecord> Pending;
    GameLogState Log;
    // A practice table started from a replay ("再来一局"): its games are
    // kept apart from the player's own table and figures. Set from the
    // environment (TARNWICK_PRACTICE=1) when the client starts.
    bool Practice = false;
    // The games kept across sittings in the statistics store.
    StatisticsState Statistics;
};

}  // namespace tw::records
