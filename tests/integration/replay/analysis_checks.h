// What the replay's analysis must show for a game the real client logged.
#pragma once

#include <vector>

#include "records/game_log.h"
#include "records/replay.h"
#include "records/replay_analysis.h"

namespace tw::testing {

// Every play and pass of the local seat carries the hard bot's choice, legal
// from that seat's view, and the side's chances with it and with the play
// made. The analyses, in the order of the local moves.
std::vector<records::MoveAnalysis> ExpectEveryLocalMoveAnalysed(const records::Replay &replay);

// In a replay window, the analysis fills the move list while the window
// answers, and a click on a bot's choice that differs from the play made
// shows the table before the move with the bot's cards raised. `analyses`
// are the game's, as ExpectEveryLocalMoveAnalysed found them. False when
// the game had no such move.
bool ExpectChoiceShownOnClick(const records::GameLog &log, const records::ReplayOptions &options,
                              const std::vector<records::MoveAnalysis> &analyses);

}  // namespace tw::testing
