// "再来一局" from a real game's log. The real client in this process plays
// one game at the real table server, logging it, and stays seated with its
// hall listening (the player's live table). The replay window of that log
// is then asked for a practice table through its own button: the real
// server deals the log's cards again, the real game hall seats the real
// client (answering its prompts as their clocks run out) in a runtime
// folder of its own, and the practice game's log must show the same 54
// cards in the same seats and the same landlord stage, through to its
// sheet. The server refuses logs that hold no whole deal.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/practice_offer.h"
#include "app/replay_bar.h"
#include "app/replay_window.h"
#include "in_process_client.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/score_messages.h"
#include "platform/virtual_clock.h"
#include "qt_test_support.h"
#include "records/deal_from_log.h"
#include "records/game_log.h"
#include "server_run.h"

namespace {

using namespace std::chrono_literals;
using tw::records::GameLog;
using tw::records::LoggedDeal;
using tw::testing::ServerRun;

constexpr const char *kLoginId = "player1";
constexpr std::chrono::milliseconds kQuietGuard = 30s;
constexpr std::chrono::milliseconds kGameGuard = 240s;

QString ProgramFolder() {
    return QFileInfo(TABLE_SERVER_PATH).absolutePath();
}

std::vector<int> Ids(const std::vector<tw::rules::CardCode> &cards) {
    std::vector<int> ids;
    for (const auto card : cards) {
        ids.push_back(tw::rules::CardIdOf(card));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The ids of the logged seat's own dealt hand, read straight off the deal.
std::vector<int> DealtHand(const GameLog &log) {
    std::vector<int> ids;
    for (const auto &record : log.Records) {
        if (record.Kind == tw::records::RecordKind::Received &&
            record.Packet[tw::protocol::kMsgTypeAt] == tw::protocol::kDeal) {
            ids.clear();
            for (const auto card : tw::protocol::Deal::Decode(record.Packet).Hand) {
                ids.push_back(tw::rules::CardIdOf(card));
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::uint8_t> Encode(const GameLog &log) {
    std::vector<std::uint8_t> bytes = tw::records::EncodeGameLogHeader(log.Header);
    for (const auto &record : log.Records) {
        const auto encoded = tw::records::EncodeGameLogRecord(record);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return bytes;
}

// One real game, logged by the real client, whose table and hall stay up.
class PracticeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        runtime_ = new QTemporaryDir;
        ASSERT_TRUE(runtime_->isValid());
        ASSERT_TRUE(tw::testing::UseClientFolders(runtime_->path()));
        server_ =
            new ServerRun(TABLE_SERVER_PATH, {"--port", "0", "--seed", "11", "--stage", "points",
                                              "--kicks", "on", "--bot-fill", "0", "--bot-delay",
                                              "20", "--turn-time", "10", "--database", ":memory:"});
        ASSERT_TRUE(tw::testing::AwaitListening(*server_, kQuietGuard)) << server_->Transcript();
        live_ = new tw::testing::InProcessClient(kLoginId, *server_->Port());
        tw::Client &client = live_->client;
        folder_ = tw::records::GameLogFolder(live_->services.desktop.StateFolder());
        client.records.Log.Folder = folder_;
        ASSERT_TRUE(live_->Start("practice_tests"));
        tw::platform::Form &main = client.forms.MainForm;
        main.Events.Click(main("AutoPlayButton"));
        const QRegularExpression over("^table \\d+: game 1 over");
        ASSERT_TRUE(tw::testing::RunUntil(
            [&over] {
                server_->Read();
                return server_->CountOf(over) > 0 || server_->Ended();
            },
            kGameGuard))
            << server_->Transcript();
        ASSERT_TRUE(tw::testing::RunUntil(
            [&client] {
                // The sheet's record reaches info.lz once the sheet is painted.
                return client.forms.Score.Visible && !client.services.logFiles.Writing() &&
                       !client.records.Pending.has_value() &&
                       QFileInfo::exists(QString::fromStdString(client.RecordsPath()));
            },
            kQuietGuard));
        tw::platform::DiskGameLogFiles files;
        const auto logs = tw::records::ListGameLogs(files, folder_);
        ASSERT_EQ(logs.size(), 1u);
        logPath_ = logs.front();
    }
    static void TearDownTestSuite() {
        delete live_;
        delete server_;
        delete runtime_;
    }

    static GameLog Logged() {
        tw::platform::DiskGameLogFiles files;
        auto log = tw::records::ReadGameLog(files, logPath_);
        EXPECT_TRUE(log && !log->Damage);
        return log.value_or(GameLog{});
    }

    static inline QTemporaryDir *runtime_ = nullptr;
    static inline ServerRun *server_ = nullptr;
    static inline tw::testing::InProcessClient *live_ = nullptr;
    static inline std::string folder_;
    static inline std::string logPath_;
};

TEST_F(PracticeTest, TheButtonDealsTheLoggedGameAgainAndPlaysItToTheSheet) {
    const GameLog original = Logged();
    const auto read = tw::records::DealFromLog(original);
    ASSERT_TRUE(std::holds_alternative<LoggedDeal>(read)) << std::get<std::string>(read);
    const LoggedDeal &logged = std::get<LoggedDeal>(read);
    const std::string recordsPath = live_->services.desktop.StateFolder() + "/info.lz";
    QFile records(QString::fromStdString(recordsPath));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    const QByteArray liveRecords = records.readAll();
    records.close();

    tw::records::ReplayOptions options;
    options.Screen = {800, 600};
    tw::records::Replay replay(original, options);
    tw::platform::VirtualClock clock;
    auto window = std::make_unique<tw::app::ReplayWindow>(replay, clock, 1.0);
    // The practice table's server answers fast and gives short turns, which
    // the client lets run out.
    window->OfferPractice(
        logPath_, {ProgramFolder(), {"--bot-delay", "20", "--turn-time", "2", "--verbose"}});
    window->resize(1024, 768);
    window->show();
    auto *again = window->findChild<tw::app::ArtButton *>("PracticeButton");
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again, Qt::LeftButton);
    auto *question = window->findChild<QInputDialog *>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->textValue(), QString::fromUtf8("普通"));
    question->setTextValue(QString::fromUtf8("简单"));
    question->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();

    const tw::app::PracticeLauncher &launcher = window->Practice()->Launcher();
    ASSERT_TRUE(launcher.Running());
    // The practice client logs its game in the same folder; it is the log
    // that is not the live table's ("Room").
    std::optional<GameLog> practice;
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            tw::platform::DiskGameLogFiles files;
            for (const std::string &path : tw::records::ListGameLogs(files, folder_)) {
                auto log = tw::records::ReadGameLog(files, path);
                if (path != logPath_ && log && log->Header.Location != "Room" &&
                    std::holds_alternative<LoggedDeal>(tw::records::DealFromLog(*log))) {
                    practice = std::move(log);
                }
            }
            return practice.has_value() || !launcher.Running();
        },
        kGameGuard));
    ASSERT_TRUE(practice.has_value()) << "the practice game reached no sheet";
    EXPECT_EQ(DealtHand(*practice), DealtHand(original));
    const LoggedDeal dealtAgain = std::get<LoggedDeal>(tw::records::DealFromLog(*practice));
    EXPECT_EQ(dealtAgain.PlayerSeat, logged.PlayerSeat);
    for (std::size_t seat = 0; seat < 3; ++seat) {
        SCOPED_TRACE("seat " + std::to_string(seat));
        EXPECT_EQ(Ids(dealtAgain.Hands[seat]), Ids(logged.Hands[seat]));
    }
    EXPECT_EQ(Ids({dealtAgain.Bottom.begin(), dealtAgain.Bottom.end()}),
              Ids({logged.Bottom.begin(), logged.Bottom.end()}));
    EXPECT_EQ(dealtAgain.WildCards, logged.WildCards);
    EXPECT_EQ(dealtAgain.WildCard, logged.WildCard);
    EXPECT_EQ(dealtAgain.FirstSeat, logged.FirstSeat);
    EXPECT_TRUE(dealtAgain.PointsBidding);
    EXPECT_EQ(dealtAgain.Kicks, logged.Kicks);

    // The practice client kept its records apart; the live table's file,
    // which a login deletes, still holds the live game.
    const QString practiceRecords =
        QString::fromStdString(live_->services.desktop.StateFolder() + "/practice-info.lz");
    EXPECT_TRUE(
        tw::testing::RunUntil([&] { return QFileInfo::exists(practiceRecords); }, kQuietGuard));
    ASSERT_TRUE(records.open(QIODevice::ReadOnly));
    // (The live table plays on meanwhile and may add its next game.)
    EXPECT_TRUE(records.readAll().startsWith(liveRecords));

    // The window takes its practice table with it: no server is left.
    const quint16 port = launcher.Port().value_or(0);
    ASSERT_NE(port, 0);
    window.reset();
    EXPECT_TRUE(tw::testing::RunUntil(
        [port] {
            QTcpSocket probe;
            probe.connectToHost("127.0.0.1", port);
            return !probe.waitForConnected(2000);
        },
        kQuietGuard));
}

TEST_F(PracticeTest, AMissingServerProgramIsToldPlainly) {
    tw::records::ReplayOptions options;
    options.Screen = {800, 600};
    tw::records::Replay replay(Logged(), options);
    tw::platform::VirtualClock clock;
    QTemporaryDir empty;
    tw::app::ReplayWindow window(replay, clock, 1.0);
    window.OfferPractice(logPath_, {empty.path(), {}});
    window.show();
    QTest::mouseClick(window.findChild<tw::app::ArtButton *>("PracticeButton"), Qt::LeftButton);
    window.findChild<QInputDialog *>()->accept();
    auto *box = window.findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(empty.path() + "/tarnwick-server"))
        << box->text().toStdString();
    EXPECT_FALSE(window.Practice()->Launcher().Running());
}

// A log that cannot give a whole deal stops the server with the reason.
TEST_F(PracticeTest, TheServerRefusesLogsWithoutAWholeDeal) {
    const GameLog whole = Logged();
    const std::vector<std::uint8_t> bytes = Encode(whole);
    auto recordOf = [&whole](std::uint8_t msgType) {
        for (std::size_t i = 0; i < whole.Records.size(); ++i) {
            if (whole.Records[i].Kind == tw::records::RecordKind::Received &&
                whole.Records[i].Packet[tw::protocol::kMsgTypeAt] == msgType) {
                return i;
            }
        }
        return whole.Records.size();
    };
    const std::size_t deal = recordOf(tw::protocol::kDeal);
    const std::size_t sheet = recordOf(tw::protocol::kScoreSheet);
    ASSERT_LT(sheet, whole.Records.size());
    auto recordAt = [](std::size_t record) {
        return tw::records::kGameLogHeaderSize + record * tw::records::kGameLogRecordSize;
    };
    // The sheet reveals a card the logged seat was dealt in place of one of
    // its own: a card twice.
    GameLog doubled = whole;
    {
        auto &packet = doubled.Records[sheet].Packet;
        tw::protocol::ScoreSheet revealed = tw::protocol::ScoreSheet::Decode(packet);
        const auto dealt = tw::protocol::Deal::Decode(whole.Records[deal].Packet).Hand;
        auto &cards = revealed.RevealedCards[0].empty() ? revealed.RevealedCards[1]
                                                        : revealed.RevealedCards[0];
        ASSERT_FALSE(cards.empty());
        cards[0] = dealt[0];
        packet = revealed.Encode();
    }
    // The sheet reveals a card fewer: a hand of 16.
    GameLog short1 = whole;
    {
        auto &packet = short1.Records[sheet].Packet;
        tw::protocol::ScoreSheet revealed = tw::protocol::ScoreSheet::Decode(packet);
        auto &cards = revealed.RevealedCards[0].empty() ? revealed.RevealedCards[1]
                                                        : revealed.RevealedCards[0];
        ASSERT_FALSE(cards.empty());
        cards.pop_back();
        packet = revealed.Encode();
    }
    std::vector<std::uint8_t> flipped = bytes;
    flipped[recordAt(deal) + 40] ^= 0x5A;

    struct Case {
        const char *name;
        std::vector<std::uint8_t> bytes;
        const char *reason;
    };
    const std::vector<Case> cases = {
        {"empty file", {}, "the header is cut short"},
        {"header only", {bytes.begin(), bytes.begin() + recordAt(0)}, "the log holds no deal"},
        {"cut inside the header", {bytes.begin(), bytes.begin() + 50}, "the header is cut short"},
        {"cut before the sheet",
         {bytes.begin(), bytes.begin() + recordAt(sheet)},
         "ends before the score sheet"},
        {"cut inside the sheet",
         {bytes.begin(), bytes.begin() + recordAt(sheet) + 100},
         "ends before the score sheet"},
        {"deal record damaged", flipped, "the record's checksum does not match"},
        {"a card twice", Encode(doubled), "a card is dealt twice"},
        {"a card missing", Encode(short1), "not 17"},
        {"not a log", std::vector<std::uint8_t>(3000, 0x41), "not a game log"},
    };
    QTemporaryDir folder;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.path() + "/case.twlog";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(reinterpret_cast<const char *>(c.bytes.data()),
                   static_cast<qint64>(c.bytes.size()));
        file.close();
        QProcess server;
        server.start(TABLE_SERVER_PATH,
                     {"--port", "0", "--database", ":memory:", "--deal-from", path});
        ASSERT_TRUE(server.waitForFinished(30000));
        EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.exitCode(), 2);
        const QString error = QString::fromLocal8Bit(server.readAllStandardError());
        EXPECT_TRUE(error.startsWith("tarnwick-server: cannot deal from " + path + ": "))
            << error.toStdString();
        EXPECT_TRUE(error.section('\n', 0, 0).contains(c.reason)) << error.toStdString();
    }
    // The whole log is taken (and the server would listen).
    QProcess server;
    server.start(TABLE_SERVER_PATH, {"--port", "0", "--database", ":memory:", "--deal-from",
                                     QString::fromStdString(logPath_)});
    QByteArray said;
    ASSERT_TRUE(tw::testing::RunUntil(
        [&server, &said] {
            said += server.readAllStandardError();
            return said.contains("listening on") || server.state() == QProcess::NotRunning;
        },
        kQuietGuard));
    EXPECT_EQ(server.state(), QProcess::Running);
    server.kill();
    server.waitForFinished();
}

}  // namespace
