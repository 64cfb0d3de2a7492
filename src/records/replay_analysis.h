// The analysis of the local seat's moves in a replay: at each, the play the
// hard bot would have made from what the seat knew (no open cards), and the
// side's chance to win with the bot's play and with the play made.
#pragma once

#include <cstdint>
#include <string>

#include "cards/bot/bot.h"
#include "records/replay.h"

namespace tw::records {

struct MoveAnalysis {
    std::size_t Move = 0;  // index into the replay's moves
    bot::Play Choice;      // the bot's play
    std::string ChoiceText;
    bool Differs = false;  // the play made was another (suits aside)
    // The side's chance to win, 0..1: with the bot's play (the chance the
    // position held before the move) and after the play made.
    double WinBefore = 0;
    double WinAfter = 0;
};

// The cards of a play by their reading, high to low, as the move list
// writes plays; the pass as "过".
std::string PlayText(const bot::Play &play);

// Weighs one decision at the hard level; the same decision always gives the
// same analysis. Safe to run on any thread: it reads only its argument.
MoveAnalysis AnalyseDecision(const LocalDecision &decision);

}  // namespace tw::records
