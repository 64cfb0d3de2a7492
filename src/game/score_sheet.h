// The end of a game (MsgType 9): the opponents' hands turned face up, the
// score sheet, the players' new gold and levels, the wait for the next game;
// and the continue button that says ready for it.
#pragma once

#include <string>

#include "net/protocol/score_messages.h"

namespace tw {
class Client;
}

namespace tw::game {

void HandleScoreSheet(Client &client, const protocol::ScoreSheet &sheet);

// The continue button AnNiu(2) when it does not leave the table: ready for
// the next game, once; nothing while a game is played or the button is locked.
void ContinueButton_Click(Client &client);

// Shows the score window with its close picture, centred over the table
// when it was hidden.
void ShowScoreWindow(Client &client);

// The close picture of the score window.
void Score_Image1_Click(Client &client);

// The score window's close picture and its close box.
void WireScoreWindow(Client &client);
// Empties and hides the score window: the table has closed.
void ResetScoreWindow(Client &client);

}  // namespace tw::game
