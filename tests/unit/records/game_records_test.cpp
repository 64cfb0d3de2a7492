// The game records file and the records window: a sheet's lists written
// and read back exactly, a hostile file read within bounds, the window's
// clicks, and a file that cannot be written.
#include "records/game_records.h"

#include <stdlib.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "client/texts.h"
#include "game/table_lifecycle.h"
#include "net/byte_rings.h"
#include "net/lobby_link.h"
#include "net/protocol/score_messages.h"
#include "records/ini_file.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

class GameRecordsTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "tw-records-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        desktop.stateFolder = folder_.string();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path RecordsFile() const { return folder_ / "info.lz"; }
    std::string Stored(const std::string &section, const std::string &key) const {
        records::classIniFile file(gbk_);
        file.INIFileName(RecordsFile().string());
        return file.GetIniKey(section, key);
    }
    // A record left in the folder by an earlier table.
    void EarlierTableRecord() const {
        records::classIniFile file(gbk_);
        file.INIFileName(RecordsFile().string());
        file.WriteIniKey("juNum:9", "count( 0 )", "1");
        ASSERT_TRUE(fs::exists(RecordsFile()));
    }

    Lines &List(int index) { return client->forms.Score("State", index).Lines; }
    std::vector<Lines> RecordedLists() {
        std::vector<Lines> lists;
        for (const int index : records::kRecordedLists) {
            lists.push_back(List(index));
        }
        return lists;
    }
    void FillLists(const std::vector<Lines> &lists) {
        for (std::size_t k = 0; k < lists.size(); ++k) {
            List(records::kRecordedLists[k]) = lists[k];
        }
    }

    // Work after the paint is held, as the program's windows post it behind
    // their paints, until RunPosted().
    void HoldWorkAfterThePaint() {
        client->eventEnds.SetPoster(
            [this](std::function<void()> call) { posted_.push_back(std::move(call)); });
    }
    void RunPosted() {
        std::vector<std::function<void()>> calls = std::move(posted_);
        posted_.clear();
        for (const std::function<void()> &call : calls) {
            call();
        }
    }

    platform::Form &Hero() { return client->forms.Hero; }
    void ClickNum() { Hero().Events.Click(Hero()("Num")); }

    // A finished game as the server reports it: the landlord (mask 2) wins.
    void SheetArrives() {
        protocol::ScoreSheet sheet;
        sheet.Rows[0] = {1, -6, -6, 5, 0};
        sheet.Rows[1] = {2, 12, 11, 6, 0};
        sheet.Rows[2] = {4, -6, -6, 5, 0};
        Receive(sheet.Encode());
    }
    void DealtAndCalled() {
        Dealt();
        Receive(CalledMessage(2, 3));
        Receive(BottomMessage(2));
    }
    void PlayedToTheSheet() {
        DealtAndCalled();
        SheetArrives();
    }

    fs::path folder_;
    std::vector<std::function<void()>> posted_;
    platform::GbkCodec gbk_;
};

// Lines as the sheet writes them: leading blanks, empty lines, double-byte
// text, a list of no lines; and what the file must not be confused by.
const std::vector<Lines> kFirstSheet = {
    {"本局底分：3金币", "", "  地主", "", " ", " ", "    踢一脚： ×2", "", "   总分：12金币"},
    {},
    {"  A硬炸：  ×4", "|marked|", "a=b", "   "},
    {" 最终分：-6金币"},
    {" 最终分：11金币", "  "},
    {""},
};
const std::vector<Lines> kSecondSheet = {
    {"本局底分：5金币"}, {"  "}, {}, {" 最终分：0金币"}, {}, {"x", "y"},
};

TEST_F(GameRecordsTest, EveryGamesListsComeBackExactly) {
    Make();
    // The unused lists of the window are no part of a record.
    List(3) = {"not a sheet line"};
    List(7) = {"nor this"};
    FillLists(kFirstSheet);
    records::WriteGameRecord(*client, 1);
    FillLists(kSecondSheet);
    records::WriteGameRecord(*client, 2);

    // A list of no lines has its count and nothing else; the six lists'
    // counts are there and the unused ones' are not.
    EXPECT_EQ(Stored("juNum:1", "count( 1 )"), "0");
    EXPECT_EQ(Stored("juNum:1", "count( 1 )( 0 )"), "");
    EXPECT_EQ(Stored("juNum:1", "count( 0 )"), "9");
    EXPECT_EQ(Stored("juNum:1", "count( 0 )( 2 )"), "|  地主|");
    EXPECT_EQ(Stored("juNum:1", "count( 3 )"), "");
    EXPECT_EQ(Stored("juNum:1", "count( 7 )"), "");

    FillLists({{"stale"}, {"stale"}, {"stale"}, {"stale"}, {"stale"}, {"stale"}});
    records::ReadGameRecord(*client, 1);
    EXPECT_EQ(RecordedLists(), kFirstSheet);
    records::ReadGameRecord(*client, 2);
    EXPECT_EQ(RecordedLists(), kSecondSheet);
    records::ReadGameRecord(*client, 1);
    EXPECT_EQ(RecordedLists(), kFirstSheet);
    EXPECT_EQ(List(3), Lines{"not a sheet line"});

    // Asking for no game changes nothing; a game the file does not hold
    // leaves every list empty.
    records::ReadGameRecord(*client, 0);
    EXPECT_EQ(RecordedLists(), kFirstSheet);
    records::ReadGameRecord(*client, 3);
    EXPECT_EQ(RecordedLists(), std::vector<Lines>(6));
    EXPECT_TRUE(desktop.boxes.empty());
}

// The file other programs read: a sheet leaves it exactly as writing its
// keys one at a time did, on a file that already holds games and whatever
// else, and the whole sheet costs one replacement of the file.
TEST_F(GameRecordsTest, ASheetIsWrittenAsKeyByKeyInOneReplacement) {
    const fs::path keyByKey = folder_ / "key-by-key.lz";
    auto writeKeyByKey = [this, &keyByKey](int n, const std::vector<Lines> &lists) {
        records::classIniFile file(gbk_);
        file.INIFileName(keyByKey.string());
        const std::string section = "juNum:" + std::to_string(n);
        for (std::size_t k = 0; k < lists.size(); ++k) {
            const std::string count = "count( " + std::to_string(records::kRecordedLists[k]) + " )";
            file.WriteIniKey(section, count, std::to_string(lists[k].size()));
            for (std::size_t j = 0; j < lists[k].size(); ++j) {
                file.WriteIniKey(section, count + "( " + std::to_string(j) + " )",
                                 "|" + lists[k][j] + "|");
            }
        }
    };
    auto bytesOf = [](const fs::path &path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Game numbers and sheets in the order they are written: a game written
    // again (longer and shorter lists than before) keeps its place.
    const std::vector<std::pair<int, std::vector<Lines>>> sheets = {
        {1, kFirstSheet}, {2, kSecondSheet}, {3, kFirstSheet}, {2, kFirstSheet}, {1, kSecondSheet},
    };
    const std::string before = "; kept\r\n[other]\r\nk=v\r\n\r\n";
    std::ofstream(RecordsFile(), std::ios::binary) << before;
    std::ofstream(keyByKey, std::ios::binary) << before;
    Make();

    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, folder_.c_str(), IN_MOVED_TO), 0);
    auto replacements = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                count += std::string(event->name) == "info.lz" ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    };
    for (const auto &[n, lists] : sheets) {
        SCOPED_TRACE(n);
        FillLists(lists);
        records::WriteGameRecord(*client, n);
        EXPECT_EQ(replacements(), 0) << "the file is written after the paint";
        client->eventEnds.RunAfterPaint();
        EXPECT_EQ(replacements(), 1);
        writeKeyByKey(n, lists);
        EXPECT_EQ(bytesOf(RecordsFile()), bytesOf(keyByKey));
    }
    ::close(watch);
    EXPECT_TRUE(desktop.boxes.empty());
}

TEST_F(GameRecordsTest, AFileFromOutsideIsReadWithinBounds) {
    struct Row {
        const char *name;
        std::string file;  // the records file, as bytes
        Lines list0;       // what State(0) then holds
    };
    const Lines manyBlanks(static_cast<std::size_t>(records::kMaxRecordLines), " ");
    Lines someLines = manyBlanks;
    someLines[1] = std::string(1, 'b');  // g++ 12 warns wrongly on assigning a literal here
    const std::vector<Row> rows = {
        {"a huge count with no lines", "[juNum:1]\ncount( 0 )=99999999999999999999999\n",
         manyBlanks},
        {"a huge count with a few lines", "[juNum:1]\ncount( 0 )=1000000\ncount( 0 )( 1 )=|b|\n",
         someLines},
        {"a negative count", "[juNum:1]\ncount( 0 )=-3\ncount( 0 )( 0 )=|a|\n", {}},
        {"a count that is no number", "[juNum:1]\ncount( 0 )=lots\ncount( 0 )( 0 )=|a|\n", {}},
        {"a count with a tail", "[juNum:1]\ncount( 0 )=2.9x\ncount( 0 )( 0 )=|a|\n", {"a", " "}},
        {"lines of an older file: trimmed, an empty one a blank",
         "[juNum:1]\ncount( 0 )=3\ncount( 0 )( 0 )=  old\ncount( 0 )( 1 )=\n"
         "count( 0 )( 2 )=|half\n",
         {"old", " ", "|half"}},
        {"no count key", "[juNum:1]\ncount( 0 )( 0 )=|a|\n", {}},
        {"another game only", "[juNum:2]\ncount( 0 )=1\ncount( 0 )( 0 )=|a|\n", {}},
        {"no section at all", "garbage\n\x01\xff=\n[", {}},
    };
    Make();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        {
            std::ofstream out(RecordsFile(), std::ios::binary | std::ios::trunc);
            out << row.file;
        }
        FillLists(kFirstSheet);
        records::ReadGameRecord(*client, 1);
        EXPECT_EQ(List(0), row.list0);
        // The other lists have no count in the file: empty.
        EXPECT_TRUE(List(1).empty() && List(2).empty() && List(4).empty() && List(5).empty() &&
                    List(6).empty());
    }
}

TEST_F(GameRecordsTest, TheRecordsWindowBringsBackTheChosenGame) {
    Make();
    platform::Form &score = client->forms.Score;
    FillLists(kFirstSheet);
    records::WriteGameRecord(*client, 1);
    FillLists(kSecondSheet);
    records::WriteGameRecord(*client, 2);
    Hero()("Num").Lines = {"1           ", "2           "};
    records::ShowRecordsWindow(*client);
    ASSERT_TRUE(Hero().Visible);

    // No line chosen: game 0, the sheet shown as it is and brought forward.
    score.Visible = false;
    const int fronts = score.FrontRequests;
    ClickNum();
    EXPECT_EQ(RecordedLists(), kSecondSheet);
    EXPECT_TRUE(score.Visible);
    EXPECT_GT(score.FrontRequests, fronts);

    // The first line is game 1; a line the list no longer has is no game.
    Hero()("Num").ListIndex = 0;
    ClickNum();
    EXPECT_EQ(RecordedLists(), kFirstSheet);
    Hero()("Num").ListIndex = 2;
    FillLists(kSecondSheet);
    ClickNum();
    EXPECT_EQ(RecordedLists(), kSecondSheet);

    // The close picture hides the window; the window's close box does too.
    Hero().Events.Click(Hero()("Image1"));
    EXPECT_FALSE(Hero().Visible);
    EXPECT_TRUE(score.Visible);
    records::ToggleRecordsWindow(*client);
    EXPECT_TRUE(Hero().Visible);
    Hero().Events.Unload();
    EXPECT_FALSE(Hero().Visible);
}

TEST_F(GameRecordsTest, ShownTheWindowHasItsNewestGamesInView) {
    StartAndLogIn();
    for (int game = 1; game <= 30; ++game) {
        Hero()("Num").Lines.push_back(std::to_string(game));
        for (int i = 0; i < 3; ++i) {
            Hero()("Grade", i).Lines.push_back(std::to_string(game * i));
        }
    }
    Hero()("Grade", 2).Lines.clear();
    Hero().State = platform::WindowState::Minimised;
    records::ShowRecordsWindow(*client);
    EXPECT_EQ(Hero()("Grade", 0).TopIndex, 29);
    EXPECT_EQ(Hero()("Grade", 1).TopIndex, 29);
    EXPECT_EQ(Hero()("Grade", 2).TopIndex, 0);
    EXPECT_EQ(Hero()("Num").TopIndex, 29);
    EXPECT_EQ(Hero().State, platform::WindowState::Normal);
    EXPECT_NE(Hero()("Image1").Picture, 0);
}

TEST_F(GameRecordsTest, SheetsAreRecordedUntilTheTableCloses) {
    EarlierTableRecord();

    // An accepted login starts the file afresh.
    PlayedToTheSheet();
    EXPECT_EQ(client->game.seats.GamesPlayed, 1);
    EXPECT_EQ(Stored("juNum:9", "count( 0 )"), "");
    const std::vector<Lines> firstSheet = RecordedLists();
    EXPECT_EQ(Stored("juNum:1", "count( 0 )"), std::to_string(firstSheet[0].size()));
    SheetArrives();
    EXPECT_EQ(client->game.seats.GamesPlayed, 2);
    Hero()("Num").ListIndex = 0;
    ClickNum();
    EXPECT_EQ(RecordedLists(), firstSheet);

    // Closing the table drops the file, the numbers and the lists.
    game::CloseTable(*client);
    EXPECT_FALSE(fs::exists(RecordsFile()));
    EXPECT_EQ(client->game.seats.GamesPlayed, 0);
    EXPECT_TRUE(Hero()("Num").Lines.empty());
    EXPECT_EQ(Hero()("Num").ListIndex, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Hero()("Grade", i).Lines.empty());
    }
    ClickNum();
    EXPECT_EQ(RecordedLists(), std::vector<Lines>(6));

    // The login of the next table deletes a file it finds.
    EarlierTableRecord();
    StartAndLogIn();
    EXPECT_FALSE(fs::exists(RecordsFile()));
}

// The sheet's tick shows the sheet and leaves the file alone; the record is
// written once the windows have painted, and it is there for anything that
// reads the file or ends the client before that.
TEST_F(GameRecordsTest, TheSheetIsWrittenAfterThePaintAndBeforeAnyRead) {
    DealtAndCalled();
    HoldWorkAfterThePaint();
    // What the windows' look after each event finds.
    bool shownWithoutRecord = false;
    client->eventEnds.SetOnEnd([this, &shownWithoutRecord] {
        shownWithoutRecord = shownWithoutRecord || (client->forms.Score.Visible &&
                                                    Stored("juNum:1", "count( 0 )").empty());
    });
    SheetArrives();
    const std::vector<Lines> firstSheet = RecordedLists();
    EXPECT_TRUE(shownWithoutRecord) << "the sheet is painted before the file is written";
    EXPECT_EQ(Stored("juNum:1", "count( 0 )"), "");
    ASSERT_EQ(posted_.size(), 1u);
    RunPosted();
    EXPECT_EQ(Stored("juNum:1", "count( 0 )"), std::to_string(firstSheet[0].size()));

    // A click on the records window that comes before the posted write reads
    // the sheet already shown; the write that follows finds nothing to do.
    SheetArrives();
    const std::vector<Lines> secondSheet = RecordedLists();
    ASSERT_EQ(posted_.size(), 1u);
    FillLists(kFirstSheet);
    Hero()("Num").ListIndex = 1;
    ClickNum();
    EXPECT_EQ(RecordedLists(), secondSheet);
    RunPosted();
    EXPECT_EQ(Stored("juNum:2", "count( 0 )"), std::to_string(secondSheet[0].size()));

    // Two sheets before one paint reach the file in order.
    SheetArrives();
    SheetArrives();
    EXPECT_EQ(Stored("juNum:3", "count( 0 )"), std::to_string(secondSheet[0].size()));
    EXPECT_EQ(Stored("juNum:4", "count( 0 )"), "");
    RunPosted();
    EXPECT_EQ(Stored("juNum:4", "count( 0 )"), std::to_string(secondSheet[0].size()));

    // Closing the table deletes the file with the record that waits for it.
    SheetArrives();
    game::CloseTable(*client);
    RunPosted();
    EXPECT_FALSE(fs::exists(RecordsFile()));
    EXPECT_TRUE(desktop.boxes.empty());
}

// Every way the client ends goes through Terminate, which writes the record
// that waits first: here the end a flood of bytes forces, and any other.
TEST_F(GameRecordsTest, ARecordWaitingForThePaintOutlivesTheClientsEnd) {
    PlayedToTheSheet();
    HoldWorkAfterThePaint();
    SheetArrives();
    ASSERT_EQ(Stored("juNum:2", "count( 0 )"), "");
    EXPECT_TRUE(Terminates([this] { client->services.desktop.Terminate(0); }));
    EXPECT_EQ(Stored("juNum:2", "count( 0 )"), std::to_string(List(0).size()));

    SheetArrives();
    ASSERT_EQ(Stored("juNum:3", "count( 0 )"), "");
    EXPECT_TRUE(Terminates([this] { socket.Deliver(fakes::Bytes(net::kRingSize, 0)); }));
    EXPECT_EQ(Stored("juNum:3", "count( 0 )"), std::to_string(List(0).size()));
}

TEST_F(GameRecordsTest, AWriteThatFailsAfterThePaintIsReportedOnce) {
    const fs::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a file";
    desktop.stateFolder = (blocker / "tarnwick").string();
    DealtAndCalled();
    HoldWorkAfterThePaint();
    SheetArrives();
    Ticks(5);
    EXPECT_TRUE(desktop.boxes.empty()) << "nothing was written yet";
    RunPosted();
    Ticks(1);
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kRecordsNotWritten);
    SheetArrives();
    RunPosted();
    Ticks(5);
    EXPECT_EQ(desktop.boxes.size(), 1u);
}

TEST_F(GameRecordsTest, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    // A state folder under a regular file cannot be made, not even by root.
    const fs::path blocker = folder_ / "blocker";
    std::ofstream(blocker) << "a file";
    desktop.stateFolder = (blocker / "tarnwick").string();

    PlayedToTheSheet();
    Ticks(1);
    // The wait for the next game has begun as after any sheet.
    EXPECT_EQ(client->game.seats.GamesPlayed, 1);
    EXPECT_EQ(Main("Sysmsg", 0).Lines, Lines{texts::kPressContinue});
    EXPECT_TRUE(Armed(net::kStartClock));
    ASSERT_EQ(desktop.boxes.size(), 1u);
    EXPECT_EQ(desktop.boxes[0].Text, texts::kRecordsNotWritten);

    SheetArrives();
    Ticks(5);
    EXPECT_EQ(client->game.seats.GamesPlayed, 2);
    EXPECT_EQ(desktop.boxes.size(), 1u);

    // Once records arrive again, a new fault is news again.
    desktop.stateFolder = folder_.string();
    SheetArrives();
    EXPECT_EQ(Stored("juNum:3", "count( 0 )"), std::to_string(List(0).size()));
    desktop.stateFolder = (blocker / "tarnwick").string();
    SheetArrives();
    Ticks(5);
    EXPECT_EQ(desktop.boxes.size(), 2u);
}

}  // namespace
}  // namespace tw::testing
