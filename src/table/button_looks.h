// The hover looks of the table's buttons: a button shows its highlighted
// picture while the pointer rests on it and its normal picture again once
// the pointer reaches the background or the bottom bar.
#pragma once

#include <string>

namespace tw {
class Client;
}

namespace tw::table {

// The pointer rests on button `index` of a group ("AnNiu", "Operation",
// "btnJiaofen", "CDjiaodizhu" or "CDOpration").
void Button_MouseMove(Client &client, const std::string &group, int index);

// The pointer reached the background or the bottom bar: every highlighted
// button shows its normal picture and the player card goes.
void RestoreButtonLooks(Client &client);

void WireHoverLooks(Client &client);

}  // namespace tw::table
