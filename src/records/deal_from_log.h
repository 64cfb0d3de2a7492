// The deal of a logged game, read back from its log: the logged seat's own
// hand from its deal, the other two hands from what the score sheet revealed
// and what those seats played, the bottom cards, the wild cards and how the
// landlord stage went. A practice table deals it again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cards/rules/card.h"
#include "records/game_log.h"

namespace tw::records {

struct LoggedDeal {
    // By seat 0..2, 17 cards each as dealt (the landlord's without the
    // bottom); wild cards carry their wild flag.
    std::array<std::vector<rules::CardCode>, 3> Hands;
    std::array<rules::CardCode, 3> Bottom{};
    // The game's wild card and all its wild cards; empty without wild cards.
    rules::CardCode WildCard = 0;
    std::vector<rules::CardCode> WildCards;
    int PlayerSeat = 0;  // the seat of the logged client
    int FirstSeat = 0;   // the seat asked first in the landlord stage
    bool PointsBidding = false;
    bool Kicks = false;  // the game had a kick stage
    // A called landlord's base score, when the log names one.
    std::optional<std::int64_t> BaseScore;
};

// The deal of the last game the log holds through to its score sheet, or
// why there is none: a missing or unreadable deal, landlord stage or sheet,
// or cards that do not make 54 distinct cards in hands of 17, 17, 17 and 3.
// Never throws, whatever the log holds.
std::variant<LoggedDeal, std::string> DealFromLog(const GameLog &log);

// Reads a log file and takes its deal; the reason when either fails.
std::variant<LoggedDeal, std::string> DealFromLogFile(const std::string &path);

}  // namespace tw::records
