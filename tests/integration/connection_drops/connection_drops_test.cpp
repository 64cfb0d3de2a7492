// The real client left alone at the real table server, which hangs up on it
// right after it has sent one kind of packet of a game: the deal, the call
// stage, the points bidding, the landlord, a kick report, a play, the play
// that opens the person's turn, a chat line; while the person's own answer is
// on its way; during the reconnect itself; and after the score sheet. Each
// row is a table of its own (a server, a client and this process as its game
// hall), and the rows run side by side. Except after the sheet, the client
// reconnects, keeps its seat and hand, and finishes the game; the server's
// verbose log shows every prompt of the person answered once by the client,
// nothing refused, and every card of every finished game accounted for.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "left_alone.h"
#include "platform/qt/local_window_messages.h"
#include "platform/window_messages.h"
#include "qt_test_support.h"
#include "server_log.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::PersonPrompt;
using tw::testing::ServerRun;

constexpr const char *kLoginId = "player1";
constexpr const char *kBotLine = "hello";
// A program starting, or a message crossing between programs.
constexpr std::chrono::milliseconds kProgramGuard = 60s;
// One game of a few call and kick prompts of 11 s, some turns of 3 s, an
// outage or two of 3 s and the 15 s wait before the ready, on a sanitizer
// build with every row's programs sharing the machine.
constexpr std::chrono::milliseconds kGamesGuard = 300s;

struct DropCase {
    const char *Name;
    const char *Moments;  // what --drop-seat-at is given
    const char *Stage;
    const char *Seed;
    // Connections lost during a game; each but a dropped reconnect ends in a
    // reconnect with its catch-up.
    int Lost;
    int DroppedReconnects;
};

// After the sheet there is no game to resume.
bool EndsAtTheSheet(const DropCase &row) {
    return QString(row.Moments).split(',').contains("sheet");
}

// Seed 5: a bot becomes the landlord at once, the person is offered a kick,
// and its turns follow the bots' plays. A moment that comes while the line is down waits for its
// next chance, so one game carries several drops in a row (landlord, play, queued, turn). Every row
// drops early: a client still starting up on a busy machine may count its first prompt's seconds
// slowly, and a reconnect restarts the server's patience with it.
const DropCase kCases[] = {
    {"deal", "deal", "call", "5", 1, 0},
    {"call", "call", "call", "5", 1, 0},
    {"chat", "chat", "call", "5", 1, 0},
    {"in play", "landlord,play,turn,queued", "call", "5", 4, 0},
    {"resume", "kick,resume", "call", "5", 2, 1},
    {"bid", "bid", "points", "5", 1, 0},
    {"sheet", "deal,sheet", "call", "5", 1, 0},
};

QRegularExpression Line(const QString &pattern) {
    return QRegularExpression("^" + pattern + "$");
}

const QString kPerson = "seat \\d \\(" + QString(kLoginId) + "\\)";
const QRegularExpression kLost = Line("table \\d+ seat \\d: connection lost during a game");
const QRegularExpression kReconnected =
    Line("reconnect of '" + QString(kLoginId) + "' with \\d+ packets to catch up");
const QRegularExpression kReady = Line("table \\d+: " + kPerson + " is ready");
// The last line the server writes at a sheet: what seat 2 still holds.
const QRegularExpression kSheetLogged =
    Line("table \\d+ game \\d+: seat 2 \\(.*\\) holds \\d+ cards");

QRegularExpression Dropped(const QString &moment) {
    return Line("fault: connection of '" + QString(kLoginId) + "' dropped at " + moment);
}

std::vector<QString> MomentsOf(const DropCase &row) {
    std::vector<QString> moments;
    for (const QString &name : QString(row.Moments).split(',')) {
        moments.push_back(name);
    }
    return moments;
}

// One row's table: its game hall (this process, on the row's own window
// message folder), its server and its client.
struct Table {
    explicit Table(const DropCase &row) : Row(row) {}
    ~Table() {
        if (Client.state() != QProcess::NotRunning) {
            Client.kill();
            Client.waitForFinished(static_cast<int>(kProgramGuard.count()));
        }
    }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    const DropCase &Row;
    QTemporaryDir Runtime;
    std::unique_ptr<tw::platform::qt::LocalWindowMessages> Hall;
    std::vector<tw::platform::WindowMessage> HallHeard;
    std::unique_ptr<ServerRun> Server;
    QProcess Client;
    bool ClientStarted = false;
    std::optional<int> DoneAfterMs;

    bool Ended() const {
        return Server->Ended() || (ClientStarted && Client.state() == QProcess::NotRunning);
    }
    std::size_t RestoresHeard() const {
        return static_cast<std::size_t>(std::count_if(
            HallHeard.begin(), HallHeard.end(), [](const tw::platform::WindowMessage &m) {
                return m.Number == tw::platform::kSysCommand &&
                       m.WParam == tw::platform::kCommandRestore;
            }));
    }
    // The log line at which the row has run its course, if it has: every
    // drop, every reconnect, and the sheet of the game they happened in with
    // the client's ready after it; after a drop at the sheet, the seat given
    // up and the client's table handed back to the hall.
    std::optional<std::size_t> LastLine() const {
        const ServerRun &log = *Server;
        for (const QString &moment : MomentsOf(Row)) {
            if (log.CountOf(Dropped(moment)) != 1) {
                return std::nullopt;
            }
        }
        const auto reconnects = log.Matching(kReconnected);
        if (log.CountOf(kLost) != static_cast<std::size_t>(Row.Lost) ||
            reconnects.size() != static_cast<std::size_t>(Row.Lost - Row.DroppedReconnects)) {
            return std::nullopt;
        }
        if (EndsAtTheSheet(Row)) {
            const auto left =
                log.Matching(Line(QString(kLoginId) + " leaves seat \\d at table \\d+"));
            if (left.size() != 1 || RestoresHeard() == 0) {
                return std::nullopt;
            }
            return left[0];
        }
        const auto sheets = log.Matching(kSheetLogged);
        const auto sheet = std::find_if(sheets.begin(), sheets.end(),
                                        [&](std::size_t at) { return at > reconnects.back(); });
        if (sheet == sheets.end()) {
            return std::nullopt;
        }
        for (std::size_t at : log.Matching(kReady)) {
            if (at > *sheet) {
                return at;
            }
        }
        return std::nullopt;
    }
    std::string Transcript() {
        return Server->Transcript() + "-- client:\n" +
               QString::fromUtf8(Client.readAllStandardError()).toStdString();
    }
};

// Every prompt to the person was answered once, by the client itself, as a
// client left alone answers (its bids by the server stepping in for it).
void ExpectEachPromptAnsweredOnceByTheClient(const ServerRun &server,
                                             const std::string &transcript) {
    for (const PersonPrompt &prompt : tw::testing::PromptsOf(server.lines, kLoginId)) {
        SCOPED_TRACE(prompt.Kind.toStdString() + " at line " + std::to_string(prompt.AskedAt));
        ASSERT_EQ(prompt.Moves.size(), 1u) << transcript;
        tw::testing::ExpectTheMoveOfAClientLeftAlone(prompt.Kind, prompt.Moves[0], transcript);
    }
    EXPECT_EQ(server.CountOf(Line("table \\d+ step-in: " + kPerson + " (?!bid prompt).*")), 0u)
        << transcript;
}

// Nothing the client sent was refused or ignored, on its table or off it.
void ExpectNothingRefused(const ServerRun &server, const std::string &transcript) {
    EXPECT_EQ(server.CountOf(Line("table \\d+ seat \\d: rejected: .*")), 0u) << transcript;
    EXPECT_EQ(server.CountOf(Line(QString(kLoginId) + ": .*ignored")), 0u) << transcript;
    EXPECT_EQ(server.CountOf(Line("reconnect of .* refused")), 0u) << transcript;
}

// Every finished game's cards: what each seat played and still held at the
// sheet make its dealt hand, 17 cards, the landlord's 20 with the bottom.
void ExpectCardsConserved(const ServerRun &server, const std::string &transcript) {
    int finished = 0;
    for (const auto &[game, seats] : tw::testing::CardsOf(server.lines)) {
        if (!std::all_of(seats.begin(), seats.end(), [](const tw::testing::SeatCards &seat) {
                return seat.Held.has_value();
            })) {
            continue;  // still being played when the row ended
        }
        ++finished;
        int cards = 0;
        for (std::size_t s = 0; s < seats.size(); ++s) {
            SCOPED_TRACE("game " + std::to_string(game) + " seat " + std::to_string(s));
            EXPECT_EQ(seats[s].Played + *seats[s].Held, seats[s].Landlord ? 20 : 17) << transcript;
            cards += seats[s].Played + *seats[s].Held;
        }
        EXPECT_EQ(cards, 54) << "game " << game << "\n" << transcript;
    }
    EXPECT_GE(finished, 1) << transcript;
}

// The drops came in order, each noticed by the server and each but a
// dropped reconnect answered by a reconnect with the catch-up.
void ExpectEachDropRiddenOut(const Table &table, const std::string &transcript) {
    const ServerRun &server = *table.Server;
    std::vector<std::size_t> drops;
    for (const QString &moment : MomentsOf(table.Row)) {
        const auto at = server.Matching(Dropped(moment));
        ASSERT_EQ(at.size(), 1u) << moment.toStdString() << "\n" << transcript;
        if (moment != "sheet") {
            drops.push_back(at[0]);
        }
    }
    std::sort(drops.begin(), drops.end());
    const auto lost = server.Matching(kLost);
    const auto reconnects = server.Matching(kReconnected);
    ASSERT_EQ(lost.size(), drops.size()) << transcript;
    ASSERT_EQ(reconnects.size(),
              static_cast<std::size_t>(table.Row.Lost - table.Row.DroppedReconnects))
        << transcript;
    for (std::size_t i = 0; i < drops.size(); ++i) {
        EXPECT_LT(drops[i], lost[i]) << transcript;
    }
    EXPECT_LT(lost.back(), reconnects.back()) << transcript;
}

TEST(ConnectionDropTest, AtEveryPacketOfAGameTheClientReconnectsAndFinishesTheGame) {
    std::vector<std::unique_ptr<Table>> tables;
    for (const DropCase &row : kCases) {
        auto table = std::make_unique<Table>(row);
        ASSERT_TRUE(table->Runtime.isValid());
        // The hall listens in the row's own folder: each client finds its own
        // hall, and the clients never see each other's lock files.
        qputenv("XDG_RUNTIME_DIR", table->Runtime.path().toUtf8());
        table->Hall = std::make_unique<tw::platform::qt::LocalWindowMessages>();
        Table *raw = table.get();
        ASSERT_TRUE(table->Hall->Listen("Brelholt", [raw](const tw::platform::WindowMessage &m) {
            raw->HallHeard.push_back(m);
            return 0u;
        }));
        QStringList arguments = {"--port",     "0",           "--bot-fill", "0",
                                 "--database", ":memory:",    "--verbose",  "--turn-time",
                                 "2",          "--bot-delay", "100",        "--stage",
                                 row.Stage,    "--seed",      row.Seed,     "--drop-seat-at",
                                 row.Moments,  "--bot-chat",  kBotLine};
        table->Server = std::make_unique<ServerRun>(TABLE_SERVER_PATH, arguments);
        tables.push_back(std::move(table));
    }
    ASSERT_TRUE(tw::testing::RunUntil(
        [&] {
            return std::all_of(tables.begin(), tables.end(), [](const auto &table) {
                table->Server->Read();
                return table->Server->Port() || table->Server->Ended();
            });
        },
        kProgramGuard));
    for (auto &table : tables) {
        ASSERT_TRUE(table->Server->Port()) << table->Server->Transcript();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", table->Runtime.path());
        environment.insert("XDG_STATE_HOME", table->Runtime.path() + "/state");
        table->Client.setProcessEnvironment(environment);
        table->Client.start(
            TARNWICK_PATH,
            {QString("%1$$127.0.0.1$%2$Room$0$$0$$$").arg(kLoginId).arg(*table->Server->Port())});
        table->ClientStarted = true;
    }

    const auto started = std::chrono::steady_clock::now();
    tw::testing::RunUntil(
        [&] {
            bool all = true;
            for (auto &table : tables) {
                if (table->DoneAfterMs || table->Ended()) {
                    continue;
                }
                table->Server->Read();
                if (const auto last = table->LastLine()) {
                    // What follows the line that completed the row belongs
                    // to the next game, still being played.
                    table->Server->lines.resize(*last + 1);
                    table->DoneAfterMs =
                        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - started)
                                             .count());
                } else {
                    all = false;
                }
            }
            return all;
        },
        kGamesGuard);

    for (auto &table : tables) {
        SCOPED_TRACE(std::string("drop at ") + table->Row.Name);
        const std::string transcript = table->Transcript();
        ASSERT_TRUE(table->DoneAfterMs.has_value()) << transcript;
        std::printf("[ drops ] %-8s ran its course in %d ms\n", table->Row.Name,
                    *table->DoneAfterMs);
        EXPECT_EQ(table->Client.state(), QProcess::Running) << transcript;
        ExpectEachPromptAnsweredOnceByTheClient(*table->Server, transcript);
        ExpectNothingRefused(*table->Server, transcript);
        ExpectCardsConserved(*table->Server, transcript);
        ExpectEachDropRiddenOut(*table, transcript);
        if (EndsAtTheSheet(table->Row)) {
            // After the sheet there is no game to resume: the table goes back
            // to the hall, and the client never tries to reconnect.
            const auto sheetDrop = table->Server->Matching(Dropped("sheet"));
            const auto reconnects = table->Server->Matching(Line("reconnect of .*"));
            ASSERT_EQ(sheetDrop.size(), 1u) << transcript;
            EXPECT_TRUE(std::none_of(reconnects.begin(), reconnects.end(), [&](std::size_t at) {
                return at > sheetDrop[0];
            })) << transcript;
        }
        if (QString(table->Row.Moments).split(',').contains("queued")) {
            // The answer that was on its way was taken once, while the line
            // was down, and reached the client with the catch-up.
            const ServerRun &server = *table->Server;
            const std::size_t queued = server.Matching(Dropped("queued")).at(0);
            const auto after = [&](const QRegularExpression &pattern, std::size_t from) {
                const auto found = server.Matching(pattern);
                const auto next = std::find_if(found.begin(), found.end(),
                                               [&](std::size_t at) { return at > from; });
                return next == found.end() ? server.lines.size() : *next;
            };
            const std::size_t lost = after(kLost, queued);
            const std::size_t reconnect = after(kReconnected, lost);
            ASSERT_LT(reconnect, server.lines.size()) << transcript;
            const auto answers =
                server.Matching(Line("table \\d+ answer: " + kPerson + " play turn: .*"));
            EXPECT_EQ(std::count_if(answers.begin(), answers.end(),
                                    [&](std::size_t at) { return at > lost && at < reconnect; }),
                      1)
                << transcript;
        }
    }
}

}  // namespace
