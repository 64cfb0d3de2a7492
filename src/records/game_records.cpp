// The game records file (one INI section per finished game) and the records
// window Hero that brings an earlier game's sheet back into the score window.
#include "records/game_records.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "client/client.h"
#include "client/texts.h"
#include "game/score_sheet.h"
#include "records/game_log.h"
#include "records/ini_file.h"
#include "records/statistics.h"
#include "table/picture_tables.h"

namespace tw::records {
namespace {

// Wraps every stored line; a character the sheet never writes.
constexpr char kLineMarker = '|';
// The close picture of the records window: the dialogs' OK button.
constexpr int kClosePicture = 0;
// Room between the records window and the edge of the table.
constexpr int kWindowMargin = 24;

std::string Section(int n) {
    return "juNum:" + std::to_string(n);
}

std::string CountKey(int list) {
    return "count( " + std::to_string(list) + " )";
}

std::string LineKey(int list, std::size_t line) {
    return CountKey(list) + "( " + std::to_string(line) + " )";
}

records::classIniFile RecordsFile(const Client &client) {
    records::classIniFile file(client.gbk);
    file.INIFileName(client.RecordsPath());
    return file;
}

// The whole-number part of a stored count, read the lenient way the file
// has always been read ("12abc" is 12, anything else 0), kept between 0 and
// the most lines a sheet can have: the file is outside the program's
// control, and a count of a billion must not become a billion lines.
int LineCount(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) {
        negative = value[i] == '-';
        ++i;
    }
    long long count = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])) != 0; ++i) {
        count = std::min<long long>(count * 10 + (value[i] - '0'), kMaxRecordLines);
    }
    return negative ? 0 : static_cast<int>(count);
}

// The report comes after the sheet's handling has ended: a message box
// waits for the user, and the table must not stand still half-way through
// a sheet meanwhile.
void ReportWriteFailure(Client &client) {
    client.records.WriteFailureReported = true;
    client.timers.RecordsNotice->Start(
        [&client] { client.services.desktop.MessageBox("", texts::kRecordsNotWritten); });
}

// The Grade lists scroll to their last line; the game numbers follow them,
// so that a number stands beside its game's amounts.
void ScrollToNewestGames(platform::Form &hero) {
    auto scroll = [](platform::Element &list) {
        if (!list.Lines.empty()) {
            list.TopIndex = static_cast<int>(list.Lines.size()) - 1;
        }
    };
    for (int i = 0; i < 3; ++i) {
        scroll(hero("Grade", i));
    }
    scroll(hero("Num"));
}

}  // namespace

std::string WrapRecordLine(std::string_view line) {
    std::string wrapped;
    wrapped.reserve(line.size() + 2);
    wrapped += kLineMarker;
    wrapped += line;
    wrapped += kLineMarker;
    return wrapped;
}

std::string UnwrapRecordLine(std::string_view value) {
    if (value.size() >= 2 && value.front() == kLineMarker && value.back() == kLineMarker) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

void WriteGameRecord(Client &client, int n) {
    platform::Form &score = client.forms.Score;
    std::vector<std::pair<std::string, std::string>> keys;
    for (const int list : kRecordedLists) {
        const std::vector<std::string> &lines = score("State", list).Lines;
        keys.emplace_back(CountKey(list), std::to_string(lines.size()));
        for (std::size_t j = 0; j < lines.size(); ++j) {
            keys.emplace_back(LineKey(list, j), WrapRecordLine(lines[j]));
        }
    }
    // The file is written once the windows have painted the sheet: a new
    // copy of the file and a rename cost about a millisecond, twice what a
    // tick may take. A sheet still waiting (two sheets before one paint)
    // goes first, so the file sees them in order.
    WritePendingRecord(client);
    client.records.Pending = PendingRecord{n, std::move(keys)};
    client.eventEnds.AfterPaint([&client] { WritePendingRecord(client); });
}

void WritePendingRecord(Client &client) {
    if (!client.records.Pending) {
        return;
    }
    const PendingRecord record = std::move(*client.records.Pending);
    client.records.Pending.reset();
    // One read and one write of the file for the whole sheet: the file grows
    // with every game, and a write per key rewrote it a hundred times.
    if (RecordsFile(client).WriteIniKeys(Section(record.Game), record.Keys)) {
        client.records.WriteFailureReported = false;
    } else if (!client.records.WriteFailureReported) {
        ReportWriteFailure(client);
    }
}

void RemoveRecordsFile(Client &client) {
    // A record still waiting belongs to the file that goes.
    client.records.Pending.reset();
    std::error_code ignored;
    std::filesystem::remove(client.RecordsPath(), ignored);
}

void ReadGameRecord(Client &client, int n) {
    if (n == 0) {
        return;
    }
    // The file holds every sheet shown before it is read.
    WritePendingRecord(client);
    // One read of the file for the game's hundred keys.
    const records::IniSection section = RecordsFile(client).GetIniSection(Section(n));
    platform::Form &score = client.forms.Score;
    for (const int list : kRecordedLists) {
        const int count = LineCount(section.GetIniKey(CountKey(list)));
        std::vector<std::string> &lines = score("State", list).Lines;
        lines.assign(static_cast<std::size_t>(count), " ");
        for (std::size_t j = 0; j < lines.size(); ++j) {
            const std::string value = section.GetIniKey(LineKey(list, j));
            // An empty value is a line of an older file or a key that is
            // missing; a line written with its markers comes back exactly.
            if (!value.empty()) {
                lines[j] = UnwrapRecordLine(value);
            }
        }
        score("State", list).TopIndex = 0;
    }
}

void Hero_Num_Click(Client &client) {
    const platform::Element &numbers = client.forms.Hero("Num");
    const int k = numbers.ListIndex;
    const bool chosen = k >= 0 && static_cast<std::size_t>(k) < numbers.Lines.size();
    ReadGameRecord(client, chosen ? k + 1 : 0);
    game::ShowScoreWindow(client);
    client.forms.Score.BringToFront();
}

void Hero_ReplayButton_Click(Client &client) {
    platform::GameLogFiles &files = client.services.logFiles;
    const std::vector<std::string> logs = ListGameLogs(files, client.records.Log.Folder);
    // The log being written is a game not yet over.
    for (const std::string &path : logs) {
        if (path != client.records.Log.Path || !files.Writing()) {
            files.OpenReplay(path);
            return;
        }
    }
}

void Hero_Image1_Click(Client &client) {
    client.forms.Hero.Visible = false;
}

void ShowRecordsWindow(Client &client) {
    platform::Form &hero = client.forms.Hero;
    if (!hero.Visible) {
        const platform::Form &main = client.forms.MainForm;
        hero.Left = main.Left + std::max(0, main.Width - hero.Width - kWindowMargin);
        hero.Top = main.Top + std::max(0, (main.Height - hero.Height) / 2);
    }
    table::LoadTablePicture(hero("Image1"), client.table.Pictures.DialogButtonIds, kClosePicture);
    hero.State = platform::WindowState::Normal;
    hero("ReplayButton").Visible =
        !client.records.Log.Folder.empty() && client.services.logFiles.CanReplay();
    hero("StatisticsButton").Visible = client.services.statistics.CanShowWindow();
    ScrollToNewestGames(hero);
    hero.Visible = true;
}

void ToggleRecordsWindow(Client &client) {
    if (client.forms.Hero.Visible) {
        Hero_Image1_Click(client);
    } else {
        ShowRecordsWindow(client);
    }
}

void WireRecordsWindow(Client &client) {
    platform::Form &hero = client.forms.Hero;
    hero.OnClick("Num", [&client](platform::Element &) { Hero_Num_Click(client); });
    hero.OnClick("Image1", [&client](platform::Element &) { Hero_Image1_Click(client); });
    hero.OnClick("ReplayButton",
                 [&client](platform::Element &) { Hero_ReplayButton_Click(client); });
    hero.OnClick("StatisticsButton",
                 [&client](platform::Element &) { ShowStatisticsWindow(client); });
    hero.RouteEvents();
    hero.Events.Unload = [&client] { Hero_Image1_Click(client); };
}

void ResetRecordsWindow(Client &client) {
    platform::Form &hero = client.forms.Hero;
    for (int v = 0; v < game::kSeats; ++v) {
        hero("Tou", v).Picture = 0;
        hero("ID", v).Caption.clear();
        hero("Grade", v).Lines.clear();
    }
    hero("Num").Lines.clear();
    hero("Num").ListIndex = -1;
    hero.Visible = false;
    ResetStatistics(client);
}

}  // namespace tw::records
