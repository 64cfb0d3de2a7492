// Accounts in SQLite: one row per login id, written as soon as it changes.
#include "sqlite_account_store.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <cstdint>

namespace tw::server {
namespace {

// Integer columns only; STRICT makes SQLite refuse anything else instead of
// storing it as text.
constexpr const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS accounts ("
    " login_id TEXT PRIMARY KEY NOT NULL,"
    " gold INTEGER NOT NULL,"
    " points INTEGER NOT NULL,"
    " credit INTEGER NOT NULL,"
    " logins INTEGER NOT NULL,"
    " drops INTEGER NOT NULL,"
    " wins INTEGER NOT NULL,"
    " losses INTEGER NOT NULL"
    ") STRICT";

constexpr const char *kSelect =
    "SELECT gold, points, credit, logins, drops, wins, losses FROM accounts WHERE login_id = ?";

constexpr const char *kUpsert =
    "INSERT INTO accounts (login_id, gold, points, credit, logins, drops, wins, losses)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
    " ON CONFLICT (login_id) DO UPDATE SET"
    " gold = excluded.gold, points = excluded.points, credit = excluded.credit,"
    " logins = excluded.logins, drops = excluded.drops, wins = excluded.wins,"
    " losses = excluded.losses";

std::string ErrorText(const QSqlError &error) {
    return error.text().toStdString();
}

// Login ids are UTF-8 (the decoder maps bytes above 0x7F to Latin-1). Any
// other bytes would be replaced on the way into a TEXT column, and two
// different ids could then share one row.
bool IsUtf8(const std::string &text) {
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString Text(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::variant<std::unique_ptr<SqliteAccountStore>, std::string> SqliteAccountStore::Open(
    const std::string &path, Log log) {
    std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(std::move(log)));
    std::string error = store->Prepare(path.empty() ? ":memory:" : path);
    if (!error.empty()) {
        return "cannot use the account database " +
               (path.empty() ? std::string(":memory:") : path) + ": " + error;
    }
    return store;
}

SqliteAccountStore::SqliteAccountStore(Log log)
    : connectionName_(
          QStringLiteral("tarnwick-accounts-%1").arg(reinterpret_cast<quintptr>(this), 0, 16)),
      log_(std::move(log)) {}

SqliteAccountStore::~SqliteAccountStore() {
    if (database_.isOpen()) {
        WriteUnsaved();
        for (const auto &[loginId, account] : unsaved_) {
            log_("account of '" + loginId + "' lost on shutdown: gold " +
                 std::to_string(account.Gold) + ", points " + std::to_string(account.Points));
        }
    }
    database_.close();
    // removeDatabase wants every handle on the connection gone first.
    database_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

std::string SqliteAccountStore::Prepare(const std::string &path) {
    database_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    if (!database_.isValid()) {
        return "the Qt SQLite driver is missing (Debian package libqt6sql6-sqlite)";
    }
    database_.setDatabaseName(Text(path));
    if (!database_.open()) {
        return ErrorText(database_.lastError());
    }
    QSqlQuery query(database_);
    // A write is on disk when its statement returns, so a crash loses no game.
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")) ||
        !query.exec(QLatin1String(kCreateTable))) {
        return ErrorText(query.lastError());
    }
    // SQLite opens a file it may not write read-only without a word, and an
    // existing table needs no write. Recording the layout version is a write,
    // so such a database is refused now rather than at the end of a game.
    if (!query.exec(QStringLiteral("PRAGMA user_version = 1"))) {
        return ErrorText(query.lastError());
    }
    return {};
}

Account SqliteAccountStore::Load(const std::string &loginId) {
    if (const auto found = temporary_.find(loginId); found != temporary_.end()) {
        return found->second;
    }
    if (const auto found = unsaved_.find(loginId); found != unsaved_.end()) {
        return found->second;
    }
    auto readFailed = [&](const std::string &why) {
        log_("cannot read the account of '" + loginId + "' (" + why +
             "); it is kept in memory until the server stops and its stored row is left alone");
        temporary_[loginId] = NewAccount();
        return temporary_[loginId];
    };
    if (!IsUtf8(loginId)) {
        return readFailed("the login id is not UTF-8");
    }
    QSqlQuery query(database_);
    if (!query.prepare(QLatin1String(kSelect))) {
        return readFailed(ErrorText(query.lastError()));
    }
    query.addBindValue(Text(loginId));
    if (!query.exec()) {
        return readFailed(ErrorText(query.lastError()));
    }
    if (!query.next()) {
        if (query.lastError().isValid()) {
            return readFailed(ErrorText(query.lastError()));
        }
        return NewAccount();
    }
    Account account;
    account.Gold = query.value(0).toLongLong();
    account.Points = query.value(1).toLongLong();
    account.Credit = query.value(2).toLongLong();
    account.Logins = static_cast<std::int32_t>(query.value(3).toLongLong());
    account.Drops = static_cast<std::int32_t>(query.value(4).toLongLong());
    account.Wins = static_cast<std::int32_t>(query.value(5).toLongLong());
    account.Losses = static_cast<std::int32_t>(query.value(6).toLongLong());
    return account;
}

void SqliteAccountStore::Save(const std::string &loginId, const Account &account) {
    if (const auto found = temporary_.find(loginId); found != temporary_.end()) {
        found->second = account;
        return;
    }
    if (!IsUtf8(loginId)) {
        log_("cannot store the account of '" + loginId +
             "' (the login id is not UTF-8); it is kept in memory");
        temporary_[loginId] = account;
        return;
    }
    unsaved_[loginId] = account;
    WriteUnsaved();
}

void SqliteAccountStore::SaveAll(const std::vector<std::pair<std::string, Account>> &changes) {
    for (const auto &[loginId, account] : changes) {
        // Accounts kept in memory only never reach the file; Save says why.
        if (temporary_.count(loginId) != 0 || !IsUtf8(loginId)) {
            Save(loginId, account);
        } else {
            unsaved_[loginId] = account;
        }
    }
    WriteUnsaved();
}

bool SqliteAccountStore::Write(const std::string &loginId, const Account &account) {
    QSqlQuery query(database_);
    bool written = query.prepare(QLatin1String(kUpsert));
    if (written) {
        query.addBindValue(Text(loginId));
        query.addBindValue(static_cast<qlonglong>(account.Gold));
        query.addBindValue(static_cast<qlonglong>(account.Points));
        query.addBindValue(static_cast<qlonglong>(account.Credit));
        query.addBindValue(static_cast<qlonglong>(account.Logins));
        query.addBindValue(static_cast<qlonglong>(account.Drops));
        query.addBindValue(static_cast<qlonglong>(account.Wins));
        query.addBindValue(static_cast<qlonglong>(account.Losses));
        written = query.exec();
    }
    if (!written) {
        log_("cannot store the account of '" + loginId + "' (" + ErrorText(query.lastError()) +
             "); it is kept in memory and written again with the next change");
    }
    return written;
}

// Every account waiting for the file goes in one transaction: the seats of
// one sheet, or of a sheet refused earlier and the change after it, are
// written all together or not at all, so a crash never tears them apart.
void SqliteAccountStore::WriteUnsaved() {
    if (unsaved_.empty()) {
        return;
    }
    bool written = database_.transaction();
    for (auto entry = unsaved_.begin(); written && entry != unsaved_.end(); ++entry) {
        written = Write(entry->first, entry->second);
    }
    written = written && database_.commit();
    if (written) {
        unsaved_.clear();
        return;
    }
    log_("cannot store " + std::to_string(unsaved_.size()) + " account(s) together (" +
         ErrorText(database_.lastError()) +
         "); none of them is written, all are kept in memory and written again with the next "
         "change");
    database_.rollback();
}

}  // namespace tw::server
