// The lines of a game's score sheet, worked out from the sheet's message and
// what the table knew of the game, without touching the table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "net/protocol/score_messages.h"

namespace tw::game {

// What the table knew of the game when its sheet came, by table position.
struct SheetFacts {
    std::uint8_t OwnSeatMask = 0;
    std::int32_t BaseScore = 0;
    bool WildGame = false;
    std::array<bool, kSeats> IsLandlord{};
    // The kick levels and score changes before the sheet: a seat the sheet
    // has no row for keeps its own.
    std::array<std::int16_t, kSeats> KickLevels{};
    std::array<double, kSeats> ScoreChanges{};
    // The bomb list as the plays recorded it: element 0 counts the rest.
    std::span<const std::int16_t> BombList;
    std::int16_t LastPlayer = -1;
};

// The sheet as the score window and the players' rows show it.
struct SheetLines {
    // State(v): the game's details over each column.
    std::array<std::vector<std::string>, kSeats> Details;
    // State(v + 4): the final amount under each column.
    std::array<std::vector<std::string>, kSeats> Finals;
    std::array<std::int16_t, kSeats> KickLevels{};
    std::array<double, kSeats> ScoreChanges{};
    // The column of the landlord; -1 when no seat was landlord.
    int Landlord = -1;
    // The unit the amounts are given in.
    std::string Unit;
};

SheetLines BuildSheetLines(const protocol::ScoreSheet &sheet, const SheetFacts &facts);

// "第" + the Chinese numeral + "级" for 1..40; empty for any other number.
std::string LevelName(int level);

// An amount in its shortest decimal form: never with an exponent, with a
// fractional part only when the amount has one.
std::string AmountText(double amount);

// A text padded with spaces on the right to `width` characters (UTF-8).
std::string PaddedRight(std::string text, std::size_t width);

}  // namespace tw::game
