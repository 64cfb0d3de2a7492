// The game records file of the current table and the records window Hero:
// every finished score sheet is kept as one section of the file, and a click
// on a game number puts that game's sheet back into the score window.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tw {
class Client;
}

namespace tw::records {

// The lists of the score window that a sheet fills: the detail lines of the
// three columns and their final amounts (State(3) and State(7) stay unused).
inline constexpr std::array<int, 6> kRecordedLists = {0, 1, 2, 4, 5, 6};

// No sheet has more lines than this in one list (some fifteen fixed lines
// and at most twenty bombs); a larger count in the file is not believed.
inline constexpr int kMaxRecordLines = 64;

// Keeps the score window's lists as the record of game n (n counts from 1)
// and writes it once the windows have painted, after the event that showed
// the sheet. A file that cannot be written is reported to the user once, when
// the write fails; the game goes on.
void WriteGameRecord(Client &client, int n);
// Writes the record that waits, if any, now: before anything reads the file.
void WritePendingRecord(Client &client);
// Deletes the records file of the table, and the record that waits for it.
void RemoveRecordsFile(Client &client);

// Puts the lists of game n back into the score window. Nothing happens for
// n = 0 (no game chosen); a game missing from the file leaves the lists empty.
void ReadGameRecord(Client &client, int n);

// A list line as it is stored: between two markers, so that the blanks the
// sheet starts its lines with survive the reader, which trims values.
std::string WrapRecordLine(std::string_view line);
// The stored value without its markers; a value that lacks either marker
// (an older file) is taken as it is.
std::string UnwrapRecordLine(std::string_view value);

// The records window's events.
void Hero_Num_Click(Client &client);
void Hero_Image1_Click(Client &client);
// Opens the newest finished game of the log folder in a replay window.
void Hero_ReplayButton_Click(Client &client);

// Shows the records window with its newest games in view.
void ShowRecordsWindow(Client &client);
// Shows the records window, or hides it when it is shown.
void ToggleRecordsWindow(Client &client);

void WireRecordsWindow(Client &client);
// Empties and hides the records window: the table has closed.
void ResetRecordsWindow(Client &client);

}  // namespace tw::records
