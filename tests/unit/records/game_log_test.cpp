// The game log: its file read back whole, cut short or damaged; the writer
// inside a client (one file per game, the last fifty kept); and the replay
// of a logged game, which shows the table as the live client showed it.
#include "records/game_log.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "game/landlord.h"
#include "net/protocol/score_messages.h"
#include "net/protocol/seat_messages.h"
#include "records/game_records.h"
#include "records/replay.h"
#include "stage_fixture.h"

namespace tw::testing {
namespace {

using records::GameLog;
using records::GameLogRecord;
using records::RecordKind;

// Tests the game log at two levels: ParseGameLog over bytes built with the encoders, and the log
// writer and replay inside a client driven by StageFixture. LogBytes lays one header and
// fixed-size records end to end, so every byte offset in the damage table is a sum of
// kGameLogHeaderSize and kGameLogRecordSize. GameLogTest gives each test a fresh mkdtemp folder
// and points the client's log at GameLogFolder of it. Seated must run before a game starts so the
// log holds the login and seats as context records. PlayGame snapshots the visible main-form
// elements after each packet, and the replay tests compare those snapshots with what Replay
// displays at each step.
protocol::Packet PacketOf(std::uint8_t msgType, std::uint8_t fill) {
    protocol::Packet packet{};
    packet.fill(fill);
    packet[protocol::kMsgTypeAt] = msgType;
    return packet;
}

// Writes the header, then each record's encoding straight after the previous one, with nothing
// between them.
std::vector<std::uint8_t> LogBytes(const std::vector<GameLogRecord> &records) {
    records::GameLogHeader header;
    header.LoginId = "user1";
    header.Location = "大厅一号桌";
    header.Draws = 12345;
    header.SoundAvailable = true;
    std::vector<std::uint8_t> bytes = records::EncodeGameLogHeader(header);
    for (const GameLogRecord &record : records) {
        const auto raw = records::EncodeGameLogRecord(record);
        bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    return bytes;
}

TEST(GameLogFile, ReadsEveryWholeRecordAndSaysWhereTheDamageBegins) {
    const std::vector<GameLogRecord> records = {
        {RecordKind::Context, 0, 0, PacketOf(protocol::kLogin, 1)},
        {RecordKind::Received, 0, 0, PacketOf(protocol::kDeal, 2)},
        {RecordKind::Sent, 1250, 25, PacketOf(protocol::kPlay, 3)},
        {RecordKind::Received, 1300, 26, PacketOf(protocol::kScoreSheet, 4)},
    };
    const std::vector<std::uint8_t> whole = LogBytes(records);
    // Short names for the two sizes, so each row's offsets read as header plus whole records plus
    // a byte within a record.
    constexpr std::size_t h = records::kGameLogHeaderSize;
    constexpr std::size_t r = records::kGameLogRecordSize;
    struct Case {
        const char *name;
        std::size_t cutAt;     // bytes kept (whole.size() = all)
        std::size_t flipAt;    // byte inverted, or SIZE_MAX
        std::size_t readable;  // whole records read
        bool damaged;
        std::size_t damageOffset;
    };
    const std::size_t none = SIZE_MAX;
    // A flip inverts one byte with XOR 0xFF. Parsing stops at the first damaged record, keeps the
    // records before it, and reports that record's number and start offset. For example, a flip at
    // h + r + 40 falls inside record 1, so one record is read and the offset is h + r. A short or
    // flipped header reports zero records at offset 0, while a header alone is a valid empty log.
    const Case cases[] = {
        {"whole", whole.size(), none, 4, false, 0},
        {"empty file", 0, none, 0, true, 0},
        {"cut in the header", h - 1, none, 0, true, 0},
        {"header only", h, none, 0, false, 0},
        {"cut in the first record", h + 100, none, 0, true, h},
        {"cut one byte short of the end", whole.size() - 1, none, 3, true, h + 3 * r},
        {"cut in the third record", h + 2 * r + 12, none, 2, true, h + 2 * r},
        {"magic damaged", whole.size(), 0, 0, true, 0},
        {"location damaged", whole.size(), 60, 0, true, 0},
        {"a packet byte of record 1", whole.size(), h + r + 40, 1, true, h + r},
        {"the checksum of record 0", whole.size(), h + r - 1, 0, true, h},
        {"the kind of record 2", whole.size(), h + 2 * r, 2, true, h + 2 * r},
        {"the time of record 3", whole.size(), h + 3 * r + 5, 3, true, h + 3 * r},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(whole.begin(),
                                        whole.begin() + static_cast<std::ptrdiff_t>(c.cutAt));
        if (c.flipAt != none) {
            bytes[c.flipAt] ^= 0xFF;
        }
        const GameLog log = records::ParseGameLog(bytes);
        ASSERT_EQ(log.Records.size(), c.readable);
        for (std::size_t i = 0; i < c.readable; ++i) {
            EXPECT_EQ(log.Records[i].Kind, records[i].Kind);
            EXPECT_EQ(log.Records[i].Milliseconds, records[i].Milliseconds);
            EXPECT_EQ(log.Records[i].Tick, records[i].Tick);
            EXPECT_EQ(log.Records[i].Packet, records[i].Packet);
        }
        ASSERT_EQ(log.Damage.has_value(), c.damaged);
        if (c.damaged) {
            EXPECT_EQ(log.Damage->RecordNumber, c.readable);
            EXPECT_EQ(log.Damage->Offset, c.damageOffset);
            EXPECT_FALSE(log.Damage->Reason.empty());
        }
        // Header fields are checked only when records were read, so the contents of a damaged
        // header are never asserted.
        if (c.readable > 0) {
            EXPECT_EQ(log.Header.LoginId, "user1");
            EXPECT_EQ(log.Header.Location, "大厅一号桌");
            EXPECT_EQ(log.Header.Draws, 12345u);
            EXPECT_TRUE(log.Header.SoundAvailable);
        }
    }
}

// A table with the local player at seat mask 1 and two others, logged into
// a folder of the test's own.
class GameLogTest : public StageFixture {
protected:
    // mkdtemp fills in the X's in place, so pattern holds the created path afterwards.
    void SetUp() override {
        StageFixture::SetUp();
        char pattern[] = "/tmp/tw-game-log-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        state_ = pattern;
        folder_ = records::GameLogFolder(state_);
    }
    void TearDown() override { std::filesystem::remove_all(state_); }

    // The log folder is set after login and before the seats arrive. Each SeatTaken is encoded
    // with a GBK codec, and mask 1 is the local player.
    void Seated() {
        StartAndLogIn();
        client->records.Log.Folder = folder_;
        const platform::GbkCodec serverGbk;
        for (const std::uint8_t mask : kMaskOf) {
            protocol::SeatTaken seat;
            seat.OwnSeatMask = 1;
            seat.SeatMask = mask;
            seat.LoginId = mask == 1 ? "user1" : "player" + std::to_string(mask);
            seat.Profile.Nickname = seat.LoginId;
            Receive(seat.Encode(serverGbk));
        }
        // Confirms the local player landed in seat 0 with mask 1, which the later tests assume.
        ASSERT_EQ(client->game.seats.Hands[0].SeatBit, 1);
    }

    // Seat masks 2 and 4 reveal cards 1 and 9, and 13. The face-up test reads these back, and the
    // rows follow kMaskOf order.
    static protocol::Packet Sheet() {
        protocol::ScoreSheet sheet;
        sheet.RevealedSeatMasks = {2, 4};
        sheet.RevealedCards[0] = {Card(1), Card(9)};
        sheet.RevealedCards[1] = {Card(13)};
        for (int i = 0; i < 3; ++i) {
            sheet.Rows[static_cast<std::size_t>(i)].SeatMask = kMaskOf[static_cast<std::size_t>(i)];
            sheet.Rows[static_cast<std::size_t>(i)].Total = i == 0 ? 200 : -100;
            sheet.Rows[static_cast<std::size_t>(i)].Final = i == 0 ? 194 : -100;
        }
        return sheet.Encode();
    }

    // A game up to the landlord and its sheet, a snapshot of the table after
    // each Packet.
    std::vector<std::vector<platform::Element>> PlayGame() {
        // Takes one snapshot per packet, before the player's answer, so the snapshot count matches
        // the replay's step count.
        std::vector<std::vector<platform::Element>> shown;
        const std::vector<protocol::Packet> packets = {
            Deal(2),
            CallMessage(1, protocol::CallStage::kAsk),
            CallMessage(2, protocol::CallStage::kAsk, 1, protocol::CallStage::kPassed),
            CalledMessage(2, 100),
            Sheet(),
        };
        for (const protocol::Packet &packet : packets) {
            Receive(packet);
            shown.push_back(Visible(client->forms.MainForm));
            // Only when the client is awaiting the call does it wait seven ticks and click pass.
            // The log shows that click as the one Sent call-landlord record.
            if (packet[protocol::kMsgTypeAt] == protocol::kCallLandlord &&
                client->game.round.AwaitingCall) {
                // The player answers the call prompt by its button.
                Ticks(7);
                game::CDjiaodizhu_Click(*client, game::kPassCall);
            }
        }
        return shown;
    }

    static std::vector<platform::Element> Visible(const platform::Form &form) {
        std::vector<platform::Element> elements;
        for (const platform::Element &e : form.Elements()) {
            if (e.Visible) {
                elements.push_back(e);
            }
        }
        return elements;
    }

    // Compares element by element in form order. The trace names each element by its name and
    // index, so a mismatch points to one element.
    static void ExpectSameTable(const std::vector<platform::Element> &live,
                                const std::vector<platform::Element> &replayed) {
        ASSERT_EQ(live.size(), replayed.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            const platform::Element &a = live[i];
            const platform::Element &b = replayed[i];
            SCOPED_TRACE(a.Name + "(" + std::to_string(a.Index) + ")");
            EXPECT_EQ(b.Name, a.Name);
            EXPECT_EQ(b.Index, a.Index);
            EXPECT_EQ(std::tie(b.Left, b.Top, b.Width, b.Height),
                      std::tie(a.Left, a.Top, a.Width, a.Height));
            EXPECT_EQ(b.Picture, a.Picture);
            EXPECT_EQ(b.Caption, a.Caption);
            EXPECT_EQ(b.Lines, a.Lines);
            EXPECT_EQ(b.ZOrder, a.ZOrder);
        }
    }

    std::string state_;
    std::string folder_;
};

// Expects context records for the login and the three seats before the deal, and the one Sent
// record from the pass click. The sheet closes the file, so nothing is still being written
// afterwards. The log folder must be readable and writable by its owner only.
TEST_F(GameLogTest, OneFileAGameFromTheDealToTheSheetWithTheSeatsBeforeIt) {
    Seated();
    PlayGame();
    const std::vector<std::string> logs = records::ListGameLogs(logFiles, folder_);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_FALSE(logFiles.Writing());
    EXPECT_EQ(std::filesystem::status(folder_).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    const std::optional<GameLog> log = records::ReadGameLog(logFiles, logs[0]);
    ASSERT_TRUE(log);
    EXPECT_FALSE(log->Damage);
    EXPECT_EQ(log->Header.LoginId, "user1");
    std::vector<std::pair<RecordKind, int>> kinds;
    for (const GameLogRecord &record : log->Records) {
        kinds.emplace_back(record.Kind, record.Packet[protocol::kMsgTypeAt]);
    }
    const std::vector<std::pair<RecordKind, int>> expected = {
        {RecordKind::Context, protocol::kLogin},
        {RecordKind::Context, protocol::kSeatTaken},
        {RecordKind::Context, protocol::kSeatTaken},
        {RecordKind::Context, protocol::kSeatTaken},
        {RecordKind::Received, protocol::kDeal},
        {RecordKind::Received, protocol::kCallLandlord},
        {RecordKind::Sent, protocol::kCallLandlord},
        {RecordKind::Received, protocol::kCallLandlord},
        {RecordKind::Received, protocol::kCallLandlord},
        {RecordKind::Received, protocol::kScoreSheet},
    };
    EXPECT_EQ(kinds, expected);
    // The deal record has tick 0, and after it neither ticks nor milliseconds may decrease.
    EXPECT_EQ(log->Records[4].Tick, 0u);
    // Times and ticks run on with the game.
    for (std::size_t i = 5; i < log->Records.size(); ++i) {
        EXPECT_GE(log->Records[i].Tick, log->Records[i - 1].Tick);
        EXPECT_GE(log->Records[i].Milliseconds, log->Records[i - 1].Milliseconds);
    }
    EXPECT_GT(log->Records.back().Milliseconds, 0u);

    // Packets after the sheet belong to no log; the next deal opens another.
    Receive(Deal(2));
    EXPECT_EQ(records::ListGameLogs(logFiles, folder_).size(), 2u);
}

// 55 old files plus the new game make 56, and kGameLogsKept of them remain, with the new game
// listed first. Old names sort by their number, so 0000–0005 are removed and 0006 stays.
TEST_F(GameLogTest, KeepsTheLastFiftyGames) {
    std::filesystem::create_directories(folder_);
    for (int i = 0; i < 55; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/20200101-000000-%04d.twlog", i);
        std::ofstream(folder_ + name) << "old";
    }
    Seated();
    Receive(Deal(2));
    const std::vector<std::string> logs = records::ListGameLogs(logFiles, folder_);
    ASSERT_EQ(logs.size(), records::kGameLogsKept);
    EXPECT_EQ(logs.front(), client->records.Log.Path);
    // The oldest went; the newest old ones stayed.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/20200101-000000-0005.twlog"));
    EXPECT_TRUE(std::filesystem::exists(folder_ + "/20200101-000000-0006.twlog"));
}

// The replay button stays hidden until the program can open a replay window. Both button clicks
// replay the same old file, 0001: the first with no game open, the second while the new deal's log
// is still being written.
TEST_F(GameLogTest, TheRecordsWindowReplaysTheNewestFinishedGame) {
    std::filesystem::create_directories(folder_);
    for (const char *name : {"/20200101-000000-0000.twlog", "/20200101-000000-0001.twlog"}) {
        std::ofstream(folder_ + name) << "old";
    }
    Seated();
    platform::Element &button = client->forms.Hero("ReplayButton");
    // A program that cannot open a replay window offers none.
    records::ShowRecordsWindow(*client);
    EXPECT_FALSE(button.Visible);

    records::Hero_Image1_Click(*client);
    logFiles.replayable = true;
    records::ShowRecordsWindow(*client);
    EXPECT_TRUE(button.Visible);
    records::Hero_ReplayButton_Click(*client);
    // The game being written is not over yet: the one before it replays.
    Receive(Deal(2));
    ASSERT_TRUE(logFiles.Writing());
    records::Hero_ReplayButton_Click(*client);
    const std::string newest = folder_ + "/20200101-000000-0001.twlog";
    EXPECT_EQ(logFiles.replays, (std::vector<std::string>{newest, newest}));
}

TEST_F(GameLogTest, AnUnwritableFolderLeavesTheGameAlone) {
    Seated();
    // /dev/null is not a folder, so the log cannot be created there. The deal must still start the
    // game.
    client->records.Log.Folder = "/dev/null/replays";
    Receive(Deal(2));
    EXPECT_FALSE(logFiles.Writing());
    EXPECT_TRUE(client->game.GameInProgress);
}

TEST_F(GameLogTest, TheReplayShowsEachStepAsTheLiveTableShowedIt) {
    Seated();
    const std::vector<std::vector<platform::Element>> live = PlayGame();
    const std::optional<GameLog> log =
        records::ReadGameLog(logFiles, records::ListGameLogs(logFiles, folder_).at(0));
    ASSERT_TRUE(log);
    // Hands are not shown face up and live controls are not hidden, so the replayed table can
    // match the live snapshots exactly.
    records::ReplayOptions options;
    options.ShowHands = false;
    options.HideLiveControls = false;
    records::Replay replay(*log, options);
    EXPECT_FALSE(replay.Diverged());
    ASSERT_EQ(replay.Steps().size(), live.size());
    // Steps are counted from 1, and step n is compared with the snapshot taken after packet n.
    for (int step = 1; step <= static_cast<int>(live.size()); ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        replay.GoTo(step);
        ExpectSameTable(live[static_cast<std::size_t>(step - 1)],
                        Visible(replay.Display().MainForm));
    }
    // Backwards: rebuilt from the start, the same table.
    for (int step = static_cast<int>(live.size()) - 1; step >= 1; --step) {
        // Going back must rebuild exactly the same tables that going forward produced.
        SCOPED_TRACE("back to step " + std::to_string(step));
        replay.GoTo(step);
        ExpectSameTable(live[static_cast<std::size_t>(step - 1)],
                        Visible(replay.Display().MainForm));
    }
}

// With default options, the replay shows the opponents' cards from the sheet already at step 1.
// The seat with mask 2 shows its cards in the order 9, 1.
TEST_F(GameLogTest, TheOpponentsHandsShowFaceUpFromWhatTheSheetRevealed) {
    Seated();
    PlayGame();
    const std::optional<GameLog> log =
        records::ReadGameLog(logFiles, records::ListGameLogs(logFiles, folder_).at(0));
    ASSERT_TRUE(log);
    records::Replay replay(*log, {});
    replay.GoTo(1);
    const std::vector<std::uint32_t> right = {Card(9), Card(1)};
    EXPECT_EQ(replay.OpenHands()[1], right);
    EXPECT_EQ(replay.OpenHands()[2], std::vector<std::uint32_t>{Card(13)});
    EXPECT_FALSE(replay.Display().MainForm("shanImage", 0).Visible);
    EXPECT_TRUE(replay.Display().MainForm("cardImage1", 0).Visible);
    EXPECT_TRUE(replay.Display().MainForm("cardImage2", 0).Visible);
}

TEST_F(GameLogTest, ADamagedLogReplaysAsFarAsItIsWhole) {
    Seated();
    PlayGame();
    const std::string path = records::ListGameLogs(logFiles, folder_).at(0);
    // Cutting 10 bytes damages the last record, the sheet, so the parser keeps the whole records
    // before it and reports the damage at the next record number.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 10);
    const std::optional<GameLog> log = records::ReadGameLog(logFiles, path);
    ASSERT_TRUE(log);
    ASSERT_TRUE(log->Damage);
    EXPECT_EQ(log->Damage->RecordNumber, log->Records.size());
    records::Replay replay(*log, {});
    // Every step but the sheet's.
    EXPECT_EQ(replay.Steps().size(), 4u);
    EXPECT_FALSE(replay.Display().Score.Visible);
}

}  // namespace
}  // namespace tw::testing
