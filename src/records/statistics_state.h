// The lifetime statistics' state: the game being timed and the game that
// waits to be stored.
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/statistics_store.h"

namespace tw::records {

struct StatisticsState {
    // When the first deal of the game under way came (a deal nobody called
    // is dealt again and counts with it); none between games.
    std::optional<platform::Milliseconds> GameStart;
    // The last sheet's game until the windows have painted the sheet.
    std::optional<platform::GameResult> Pending;
    // The user has been told that the store cannot take games; set until a
    // game reaches it again, so that a lasting fault is reported once.
    bool FailureReported = false;
};

}  // namespace tw::records
