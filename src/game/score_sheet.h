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

// "第" + the Chinese numeral + "级" for 1..40; empty for any other number.
std::string LevelName(int level);

// An amount in its shortest decimal form: never with an exponent, with a
// fractional part only when the amount has one.
std::string AmountText(double amount);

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

}  // namespace tw::game
