// The lifetime statistics as the table feeds them: every finished game the
// client sees to its score sheet becomes one row of the statistics store,
// written once the windows have painted the sheet.
#pragma once

#include <optional>
#include <string>

#include "net/protocol/score_messages.h"
#include "platform/statistics_store.h"

namespace tw {
class Client;
}

namespace tw::records {

// Notes the start of a game at its first deal (a deal again after nobody
// called belongs to the same game).
void NoteDeal(Client &client);

// The local player's game at its sheet, from what the client has kept of
// it; nothing for a spectator or a sheet without the local seat.
std::optional<platform::GameResult> GameAtSheet(const Client &client,
                                                const protocol::ScoreSheet &sheet);

// Keeps the game of this sheet for the store and writes it once the windows
// have painted. A store that cannot take it is reported to the user once; the
// game goes on.
void RecordGameStatistics(Client &client, const protocol::ScoreSheet &sheet);
// Writes the game that waits, if any, now.
void WritePendingStatistics(Client &client);
// Forgets the game under way: the table has closed.
void ResetStatistics(Client &client);

// The player whose figures the table shows: the login id the game hall gave.
const std::string &StatisticsPlayer(const Client &client);
// Shows the statistics window, where the program can.
void ShowStatisticsWindow(Client &client);

}  // namespace tw::records
