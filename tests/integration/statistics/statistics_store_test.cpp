// The statistics store at the real table server, checked against the
// server's own account database (wins, losses and gold of the player):
// - a client in this process on the real Qt services, on auto-play, plays a
//   few games, and the store holds every one of them;
// - the real tarnwick program, left alone, is killed with SIGKILL between
//   games, started again and killed again: no game is lost or half written.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <string>

#include "client/client.h"
#include "game/game_state.h"
#include "in_process_client.h"
#include "platform/qt/local_window_messages.h"
#include "platform/qt/qt_statistics_store.h"
#include "qt_test_support.h"
#include "server_run.h"

namespace {

using namespace std::chrono_literals;
using tw::testing::ServerRun;

constexpr const char *kLoginId = "player1";
// A new account's gold at the table server.
constexpr std::int64_t kStartingGold = 50000;
constexpr std::chrono::milliseconds kQuietGuard = 30s;
// A game of a client left alone: call and kick prompts of 11 s, a few dozen
// turns of 3 s and the 16 s wait after the sheet, on a sanitizer build.
constexpr std::chrono::milliseconds kGameGuard = 200s;

// The person's account as the table server stored it.
struct ServerAccount {
    std::int64_t Gold = kStartingGold;
    int Wins = 0;
    int Losses = 0;
};

std::optional<ServerAccount> ReadAccount(const QString &path) {
    std::optional<ServerAccount> account;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "server-accounts");
        database.setDatabaseName(path);
        database.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (database.open()) {
            QSqlQuery query(database);
            query.prepare("SELECT gold, wins, losses FROM accounts WHERE login_id = ?");
            query.addBindValue(QString(kLoginId));
            if (query.exec() && query.next()) {
                account = ServerAccount{query.value(0).toLongLong(), query.value(1).toInt(),
                                        query.value(2).toInt()};
            }
        }
    }
    QSqlDatabase::removeDatabase("server-accounts");
    return account;
}

// The stored games as a fresh store reads them, or nothing.
std::optional<std::vector<tw::platform::GameResult>> StoredGames(const QString &stateHome) {
    tw::platform::qt::QtStatisticsStore store(
        [stateHome] {
            return tw::platform::qt::StatisticsPath((stateHome + "/tarnwick").toStdString());
        },
        {});
    return store.Games(kLoginId);
}

// SQLite's own check of the whole file.
QString IntegrityOf(const QString &stateHome) {
    QString verdict;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "integrity");
        database.setDatabaseName(QString::fromStdString(
            tw::platform::qt::StatisticsPath((stateHome + "/tarnwick").toStdString())));
        if (database.open()) {
            QSqlQuery query(database);
            if (query.exec("PRAGMA integrity_check") && query.next()) {
                verdict = query.value(0).toString();
            }
        }
    }
    QSqlDatabase::removeDatabase("integrity");
    return verdict;
}

// What the games add up to, to set beside the server's account.
void ExpectTheAccount(const std::vector<tw::platform::GameResult> &games,
                      const ServerAccount &account, const std::string &transcript) {
    const auto wins = std::count_if(games.begin(), games.end(),
                                    [](const tw::platform::GameResult &g) { return g.Won; });
    EXPECT_EQ(wins, account.Wins) << transcript;
    EXPECT_EQ(static_cast<int>(games.size()) - wins, account.Losses) << transcript;
    const std::int64_t gold = std::accumulate(
        games.begin(), games.end(), std::int64_t{0},
        [](std::int64_t sum, const tw::platform::GameResult &g) { return sum + g.Gold; });
    EXPECT_EQ(kStartingGold + gold, account.Gold) << transcript;
    for (const tw::platform::GameResult &game : games) {
        EXPECT_EQ(game.LoginId, kLoginId);
        EXPECT_FALSE(game.Practice);
        EXPECT_GT(game.LengthMs, 0);
        EXPECT_GT(game.FinishedAt, 0);
    }
}

QStringList ServerArguments(const QString &database, const QString &seed, const QString &turn) {
    return {"--port",      "0",  "--seed",     seed,     "--stage",     "call",
            "--turn-time", turn, "--bot-fill", "0",      "--bot-level", "easy",
            "--bot-delay", "20", "--database", database, "--verbose"};
}

const QRegularExpression kOver("^table \\d+: game (\\d+) over");

TEST(StatisticsStoreTest, AClientOnAutoPlayStoresEveryGameItPlays) {
    constexpr int kGames = 3;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(tw::testing::UseClientFolders(folder.path()));
    const QString database = folder.path() + "/accounts.sqlite";
    ServerRun server(TABLE_SERVER_PATH, ServerArguments(database, "11", "10"));
    ASSERT_TRUE(tw::testing::AwaitListening(server, kQuietGuard)) << server.Transcript();

    auto run = std::make_unique<tw::testing::InProcessClient>(kLoginId, *server.Port());
    ASSERT_TRUE(run->Start("statistics_store_tests"));
    tw::Client &client = run->client;
    tw::platform::Form &main = client.forms.MainForm;
    main.Events.Click(main("AutoPlayButton"));
    ASSERT_TRUE(client.cards.autoPlay.On);

    for (int game = 1; game <= kGames; ++game) {
        ASSERT_TRUE(tw::testing::RunUntil(
            [&] {
                server.Read();
                return static_cast<int>(server.CountOf(kOver)) >= game || server.Ended();
            },
            kGameGuard))
            << server.Transcript();
        // The game is stored once the windows have painted its sheet.
        ASSERT_TRUE(tw::testing::RunUntil(
            [&] {
                const auto games = client.services.statistics.Games(kLoginId);
                return games && static_cast<int>(games->size()) == game;
            },
            kQuietGuard))
            << "game " << game << "\n"
            << server.Transcript();
        if (game < kGames) {
            ASSERT_TRUE(tw::testing::RunUntil(
                [&] {
                    return client.forms.Score.Visible && !client.game.GameInProgress &&
                           !client.game.ButtonLocked[tw::game::kContinueButton];
                },
                kQuietGuard));
            main.Events.Click(main("AnNiu", tw::game::kContinueButton));
        }
    }
    run.reset();

    const std::string transcript = server.Transcript();
    const auto games = StoredGames(folder.path() + "/state");
    ASSERT_TRUE(games.has_value());
    ASSERT_EQ(games->size(), static_cast<std::size_t>(kGames)) << transcript;
    const std::optional<ServerAccount> account = ReadAccount(database);
    ASSERT_TRUE(account.has_value()) << transcript;
    ExpectTheAccount(*games, *account, transcript);
}

class KilledClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        // This process is the game hall.
        qputenv("XDG_RUNTIME_DIR", folder_.path().toUtf8());
        windows_.emplace();
        ASSERT_TRUE(
            windows_->Listen("Brelholt", [](const tw::platform::WindowMessage &) { return 0u; }));
    }
    void TearDown() override {
        Kill();
        windows_.reset();
    }

    void StartClient(int port) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", folder_.path());
        environment.insert("XDG_STATE_HOME", StateHome());
        client_ = std::make_unique<QProcess>();
        client_->setProcessEnvironment(environment);
        client_->start(TARNWICK_PATH,
                       {QString("%1$$127.0.0.1$%2$Room$0$$0$$$").arg(kLoginId).arg(port)});
        ASSERT_TRUE(client_->waitForStarted(static_cast<int>(kQuietGuard.count())));
    }
    // SIGKILL: nothing of the client runs after it, no handler and no flush.
    void Kill() {
        if (client_ && client_->state() != QProcess::NotRunning) {
            client_->kill();
            client_->waitForFinished(static_cast<int>(kQuietGuard.count()));
        }
    }
    bool RunUntil(ServerRun &server, const std::function<bool()> &done) {
        return tw::testing::RunUntil(
                   [&] {
                       server.Read();
                       return done() || server.Ended() || client_->state() == QProcess::NotRunning;
                   },
                   kGameGuard) &&
               done();
    }
    QString StateHome() const { return folder_.path() + "/state"; }

    QTemporaryDir folder_;
    std::optional<tw::platform::qt::LocalWindowMessages> windows_;
    std::unique_ptr<QProcess> client_;
};

TEST_F(KilledClientTest, AClientKilledBetweenGamesLosesNoGameAndHalfWritesNone) {
    const QString database = folder_.path() + "/accounts.sqlite";
    ServerRun server(TABLE_SERVER_PATH, ServerArguments(database, "3", "2"));
    ASSERT_TRUE(tw::testing::AwaitListening(server, kQuietGuard)) << server.Transcript();
    const QRegularExpression ready(
        QString("^table \\d+: seat \\d \\(%1\\) is ready").arg(kLoginId));

    // Killed once it has said ready after its first game: that game is in.
    StartClient(*server.Port());
    ASSERT_TRUE(RunUntil(server, [&] { return server.CountOf(kOver) == 1; }))
        << server.Transcript();
    const std::size_t over = server.Matching(kOver).front();
    ASSERT_TRUE(RunUntil(server, [&] {
        const std::vector<std::size_t> readies = server.Matching(ready);
        return !readies.empty() && readies.back() > over;
    })) << server.Transcript();
    Kill();
    EXPECT_EQ(IntegrityOf(StateHome()), "ok");
    auto games = StoredGames(StateHome());
    ASSERT_TRUE(games.has_value());
    ASSERT_EQ(games->size(), 1u) << server.Transcript();
    const tw::platform::GameResult first = games->front();
    std::optional<ServerAccount> account = ReadAccount(database);
    ASSERT_TRUE(account.has_value());
    ExpectTheAccount(*games, *account, server.Transcript());

    // Started again, and killed the moment the server has sent the next
    // sheet, perhaps half-way through its write: the file stays whole, the
    // first game as it was, the second in or out as a whole.
    StartClient(*server.Port());
    ASSERT_TRUE(RunUntil(server, [&] { return server.CountOf(kOver) == 2; }))
        << server.Transcript();
    Kill();
    EXPECT_EQ(IntegrityOf(StateHome()), "ok");
    games = StoredGames(StateHome());
    ASSERT_TRUE(games.has_value());
    ASSERT_GE(games->size(), 1u);
    ASSERT_LE(games->size(), 2u);
    EXPECT_EQ(games->front(), first);
    if (games->size() == 2) {
        account = ReadAccount(database);
        ASSERT_TRUE(account.has_value());
        ExpectTheAccount(*games, *account, server.Transcript());
    }
}

}  // namespace
