// The statistics store in SQLite: one row per game, written in a transaction
// of its own, read back with every value checked.
#include "platform/qt/qt_statistics_store.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <array>
#include <cstdint>

namespace tw::platform::qt {
namespace {

// The ranges every column must keep; the table refuses anything else, and a
// row read from a file made elsewhere is skipped when it breaks them.
constexpr int kMostPlays = 20;  // no player plays more bombs than its 20 cards allow
constexpr int kMostKicks = 2;

constexpr const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS games ("
    " id INTEGER PRIMARY KEY,"
    " login_id BLOB NOT NULL,"
    " finished_at INTEGER NOT NULL,"
    " landlord INTEGER NOT NULL CHECK (landlord IN (0, 1)),"
    " won INTEGER NOT NULL CHECK (won IN (0, 1)),"
    " gold INTEGER NOT NULL,"
    " bombs INTEGER NOT NULL CHECK (bombs BETWEEN 0 AND 20),"
    " rockets INTEGER NOT NULL CHECK (rockets BETWEEN 0 AND 20),"
    " spring INTEGER NOT NULL CHECK (spring IN (0, 1, 2)),"
    " kicks INTEGER NOT NULL CHECK (kicks BETWEEN 0 AND 2),"
    " length_ms INTEGER NOT NULL CHECK (length_ms >= -1),"
    " practice INTEGER NOT NULL CHECK (practice IN (0, 1))"
    ") STRICT";
constexpr const char *kCreateIndex =
    "CREATE INDEX IF NOT EXISTS games_of_player ON games (login_id, id)";

constexpr const char *kInsert =
    "INSERT INTO games (login_id, finished_at, landlord, won, gold, bombs, rockets, spring,"
    " kicks, length_ms, practice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char *kSelect =
    "SELECT finished_at, landlord, won, gold, bombs, rockets, spring, kicks, length_ms, practice"
    " FROM games WHERE login_id = ? ORDER BY id";
constexpr const char *kDelete = "DELETE FROM games WHERE login_id = ?";

// Only one client of a user runs at a time, so a lock on the file is another
// program's (a look with the sqlite3 shell): it may hold the table still
// this long after a sheet before the game is reported as not stored.
constexpr const char *kConnectOptions = "QSQLITE_BUSY_TIMEOUT=500";

// Login ids are kept as their bytes: whatever they are, two ids never share
// rows.
QByteArray Bytes(const std::string &text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

bool InRange(qlonglong value, qlonglong low, qlonglong high) {
    return value >= low && value <= high;
}

// A row as read, or nothing when a value is out of its range.
std::optional<GameResult> ReadRow(const QSqlQuery &query, const std::string &loginId) {
    std::array<qlonglong, 10> values{};
    for (int i = 0; i < static_cast<int>(values.size()); ++i) {
        bool number = false;
        values[static_cast<std::size_t>(i)] = query.value(i).toLongLong(&number);
        if (!number) {
            return std::nullopt;
        }
    }
    const auto [finishedAt, landlord, won, gold, bombs, rockets, spring, kicks, length, practice] =
        values;
    if (!InRange(landlord, 0, 1) || !InRange(won, 0, 1) || !InRange(bombs, 0, kMostPlays) ||
        !InRange(rockets, 0, kMostPlays) || !InRange(spring, 0, 2) ||
        !InRange(kicks, 0, kMostKicks) || length < -1 || !InRange(practice, 0, 1)) {
        return std::nullopt;
    }
    GameResult game;
    game.LoginId = loginId;
    game.FinishedAt = finishedAt;
    game.Landlord = landlord == 1;
    game.Won = won == 1;
    game.Gold = gold;
    game.Bombs = static_cast<int>(bombs);
    game.Rockets = static_cast<int>(rockets);
    game.Sweep = static_cast<Spring>(spring);
    game.Kicks = static_cast<int>(kicks);
    game.LengthMs = length;
    game.Practice = practice == 1;
    return game;
}

}  // namespace

std::string StatisticsPath(const std::string &stateFolder) {
    return stateFolder + "/statistics.sqlite";
}

QtStatisticsStore::QtStatisticsStore(PathSource path, Opener opener)
    : path_(std::move(path)),
      opener_(std::move(opener)),
      connectionName_(
          QStringLiteral("tarnwick-statistics-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)) {}

QtStatisticsStore::~QtStatisticsStore() {
    database_.close();
    // removeDatabase wants every handle on the connection gone first.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

void QtStatisticsStore::ShowWindow(const std::string &loginId) {
    if (opener_) {
        opener_(loginId);
    }
}

bool QtStatisticsStore::Fail(const QString &why) {
    error_ = why.toStdString();
    database_.close();
    return false;
}

bool QtStatisticsStore::Open() {
    error_.clear();
    if (database_.isOpen()) {
        return true;
    }
    if (!database_.isValid()) {
        database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        if (!database_.isValid()) {
            return Fail(QStringLiteral("the Qt SQLite driver is missing"));
        }
    }
    database_.setDatabaseName(QString::fromStdString(path_()));
    database_.setConnectOptions(QLatin1String(kConnectOptions));
    if (!database_.open()) {
        return Fail(database_.lastError().text());
    }
    QSqlQuery query(database_);
    // A game is on disk when its commit returns: a client killed after the
    // sheet keeps it.
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
        !query.exec(QLatin1String(kCreateTable)) || !query.exec(QLatin1String(kCreateIndex))) {
        return Fail(query.lastError().text());
    }
    return true;
}

bool QtStatisticsStore::AddGame(const GameResult &game) {
    if (!Open()) {
        return false;
    }
    if (!database_.transaction()) {
        return Fail(database_.lastError().text());
    }
    QSqlQuery query(database_);
    bool written = query.prepare(QLatin1String(kInsert));
    if (written) {
        query.addBindValue(Bytes(game.LoginId));
        query.addBindValue(static_cast<qlonglong>(game.FinishedAt));
        query.addBindValue(game.Landlord ? 1 : 0);
        query.addBindValue(game.Won ? 1 : 0);
        query.addBindValue(static_cast<qlonglong>(game.Gold));
        query.addBindValue(game.Bombs);
        query.addBindValue(game.Rockets);
        query.addBindValue(static_cast<int>(game.Sweep));
        query.addBindValue(game.Kicks);
        query.addBindValue(static_cast<qlonglong>(game.LengthMs));
        query.addBindValue(game.Practice ? 1 : 0);
        written = query.exec();
    }
    if (!written) {
        const QString why = query.lastError().text();
        database_.rollback();
        return Fail(why);
    }
    if (!database_.commit()) {
        const QString why = database_.lastError().text();
        database_.rollback();
        return Fail(why);
    }
    if (onGameAdded_) {
        onGameAdded_();
    }
    return true;
}

std::optional<std::vector<GameResult>> QtStatisticsStore::Games(const std::string &loginId) {
    if (!Open()) {
        return std::nullopt;
    }
    QSqlQuery query(database_);
    query.setForwardOnly(true);
    if (!query.prepare(QLatin1String(kSelect))) {
        Fail(query.lastError().text());
        return std::nullopt;
    }
    query.addBindValue(Bytes(loginId));
    if (!query.exec()) {
        Fail(query.lastError().text());
        return std::nullopt;
    }
    std::vector<GameResult> games;
    while (query.next()) {
        if (std::optional<GameResult> game = ReadRow(query, loginId)) {
            games.push_back(std::move(*game));
        }
    }
    if (query.lastError().isValid()) {
        Fail(query.lastError().text());
        return std::nullopt;
    }
    return games;
}

bool QtStatisticsStore::ClearGames(const std::string &loginId) {
    if (!Open()) {
        return false;
    }
    QSqlQuery query(database_);
    if (!query.prepare(QLatin1String(kDelete))) {
        return Fail(query.lastError().text());
    }
    query.addBindValue(Bytes(loginId));
    if (!query.exec()) {
        return Fail(query.lastError().text());
    }
    return true;
}

}  // namespace tw::platform::qt
