// The table's lifecycle: clearing it between games, closing it when the
// connection ends, and dropping it back to the game hall.
#pragma once

namespace tw {
class Client;
}

namespace tw::game {

// Clears the table's pictures and the plays of the last game.
void ResetTable(Client &client);
// Clears the hands and the state of the last game. `full` also drops the
// Packets still queued for the server; received bytes are always kept.
void ResetGame(Client &client, bool full);
// Both resets, once per game: the table stays cleared until the next sheet.
void ResetForNextGame(Client &client, bool full);
// Says ready for the next game: locks the continue button first, so that it
// says ready once, hides the last sheet, clears the table unless it is
// clear, and tells the server.
void SayReady(Client &client);

// Ends the connection and empties the table: the seats, the side windows and
// the records file; then waits for the game hall.
void CloseTable(Client &client);
// Closes the table and clears it for whatever comes next.
void DropTable(Client &client);
// Minimises the table, brings the game hall back and drops the table.
void ReturnToLobby(Client &client);

}  // namespace tw::game
