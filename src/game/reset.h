// Clearing the table and the game records between games.
#pragma once

namespace tw {
class Client;
}

namespace tw::game {

void ResetTable(Client &client);
// `full` also drops the Packets still queued for the server; received bytes
// are always kept.
void ResetGame(Client &client, bool full);

}  // namespace tw::game
