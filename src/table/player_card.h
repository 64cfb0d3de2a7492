// The player card: a small translucent window with a player's details that
// shows while the pointer rests on the player's face.
#pragma once

namespace tw {
class Client;
}

namespace tw::table {

// The nine lines of the card, each a caption label Label(i) and a value
// label Inf(i).
inline constexpr int kPlayerCardLines = 9;

// The pointer rests on the face Tou(viewPos): the card of that player, unless
// a card is shown already or the seat is empty.
void Tou_MouseMove(Client &client, int viewPos);

void HidePlayerCard(Client &client);

void WirePlayerCard(Client &client);

}  // namespace tw::table
