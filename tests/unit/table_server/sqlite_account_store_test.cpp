// The SQLite account store on real database files in a temporary folder:
// accounts outlive the store, login ids are plain data, bad paths are refused
// and a database that fails at run time loses nothing.
#include "sqlite_account_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tw::server {
namespace {

struct Opened {
    std::unique_ptr<SqliteAccountStore> store;
    std::string error;
};

Opened OpenStore(const QString &path, std::vector<std::string> *log = nullptr) {
    auto opened = SqliteAccountStore::Open(path.toStdString(), [log](const std::string &line) {
        if (log != nullptr) {
            log->push_back(line);
        }
    });
    if (auto *error = std::get_if<std::string>(&opened)) {
        return {nullptr, *error};
    }
    return {std::move(std::get<std::unique_ptr<SqliteAccountStore>>(opened)), {}};
}

Account Sample(std::int64_t gold) {
    Account account;
    account.Gold = gold;
    account.Points = -37;
    account.Credit = 98;
    account.Logins = 12;
    account.Drops = 3;
    account.Wins = 7;
    account.Losses = 5;
    return account;
}

bool Mentions(const std::vector<std::string> &log, const std::string &text) {
    for (const auto &line : log) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Runs one statement on the file through a connection of the test's own,
// as another program touching the database would.
bool RunOnFile(const QString &path, const QString &statement) {
    const QString name = "test-side-connection";
    bool done = false;
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
        database.setDatabaseName(path);
        if (database.open()) {
            QSqlQuery query(database);
            done = query.exec(statement);
            EXPECT_TRUE(done) << query.lastError().text().toStdString();
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

TEST(SqliteAccountStore, AccountsOutliveTheStoreThatSavedThem) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("accounts.sqlite");
    Account extremes = Sample(std::numeric_limits<std::int64_t>::max());
    extremes.Points = std::numeric_limits<std::int64_t>::min();
    extremes.Losses = std::numeric_limits<std::int32_t>::max();
    {
        Opened first = OpenStore(path);
        ASSERT_TRUE(first.store) << first.error;
        first.store->Save("ann", Sample(100));
        first.store->Save("ann", Sample(4321));  // the second save replaces the first
        first.store->Save("bob", extremes);
        first.store->Save("cid", NewAccount());
    }
    Opened second = OpenStore(path);
    ASSERT_TRUE(second.store) << second.error;
    EXPECT_EQ(second.store->Load("ann"), Sample(4321));
    EXPECT_EQ(second.store->Load("bob"), extremes);
    EXPECT_EQ(second.store->Load("cid"), NewAccount());
}

TEST(SqliteAccountStore, ANewLoginIdStartsWithTheStartingGold) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Opened opened = OpenStore(folder.filePath("accounts.sqlite"));
    ASSERT_TRUE(opened.store) << opened.error;
    opened.store->Save("ann", Sample(7));
    const Account account = opened.store->Load("anne");
    EXPECT_EQ(account.Gold, kStartingGold);
    EXPECT_EQ(account, NewAccount());
}

TEST(SqliteAccountStore, LoginIdsAreDataNeverSql) {
    const std::vector<std::string> ids = {
        "a'); DROP TABLE accounts;--",
        "\" OR 1=1 --",
        "' OR login_id LIKE '%",
        "%",
        "_",
        "x\\'y",
        "caf\xC3\xA9",  // a byte above 0x7F, as the login decoder hands it on
        "",
    };
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("accounts.sqlite");
    {
        Opened first = OpenStore(path);
        ASSERT_TRUE(first.store) << first.error;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            first.store->Save(ids[i], Sample(static_cast<std::int64_t>(1000 + i)));
        }
    }
    Opened second = OpenStore(path);
    ASSERT_TRUE(second.store) << second.error;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(second.store->Load(ids[i]), Sample(static_cast<std::int64_t>(1000 + i)));
    }
    // Neither a wildcard nor a quoted tail matched anybody else.
    EXPECT_EQ(second.store->Load("a"), NewAccount());
    EXPECT_EQ(second.store->Load("ann"), NewAccount());
}

TEST(SqliteAccountStore, IdsThatAreNotUtf8StayApartAndOutOfTheFile) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("accounts.sqlite");
    std::vector<std::string> log;
    {
        Opened opened = OpenStore(path, &log);
        ASSERT_TRUE(opened.store) << opened.error;
        // Both would read as U+FFFD and share a row.
        opened.store->Save("\xFF", Sample(1));
        opened.store->Save("\xFE", Sample(2));
        EXPECT_EQ(opened.store->Load("\xFF"), Sample(1));
        EXPECT_EQ(opened.store->Load("\xFE"), Sample(2));
        EXPECT_TRUE(Mentions(log, "not UTF-8"));
    }
    Opened reopened = OpenStore(path);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->Load("\xFF"), NewAccount());
    EXPECT_EQ(reopened.store->Load("\xEF\xBF\xBD"), NewAccount());
}

TEST(SqliteAccountStore, InMemoryLeavesNoFileAndStoresStayApart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    for (const QString &path : {QString(":memory:"), QString()}) {
        SCOPED_TRACE(path.toStdString());
        Opened first = OpenStore(path);
        Opened second = OpenStore(path);
        ASSERT_TRUE(first.store) << first.error;
        ASSERT_TRUE(second.store) << second.error;
        first.store->Save("ann", Sample(55));
        EXPECT_EQ(first.store->Load("ann"), Sample(55));
        EXPECT_EQ(second.store->Load("ann"), NewAccount());
    }
    EXPECT_TRUE(QDir(folder.path())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                    .isEmpty());
    ASSERT_TRUE(QDir::setCurrent(before));
}

TEST(SqliteAccountStore, UnusablePathsAreRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile plain(folder.filePath("plain.txt"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write(
        "this is not a database, and it is long enough for SQLite to read a header from.\n");
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    struct Row {
        const char *name;
        QString path;
    };
    const std::vector<Row> rows = {
        {"in a missing folder", folder.filePath("missing/accounts.sqlite")},
        {"under a plain file", folder.filePath("plain.txt/accounts.sqlite")},
        {"a folder", folder.filePath("folder")},
        {"a file that is not a database", folder.filePath("plain.txt")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const Opened opened = OpenStore(row.path);
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error.find(row.path.toStdString()), std::string::npos) << opened.error;
    }
}

TEST(SqliteAccountStore, ADatabaseWithoutWritePermissionIsRefused) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("accounts.sqlite");
    {
        Opened writable = OpenStore(path);
        ASSERT_TRUE(writable.store) << writable.error;
        writable.store->Save("ann", Sample(1));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
    // SQLite would open it read-only; the store must not, or every save would fail later.
    const Opened opened = OpenStore(path);
    EXPECT_FALSE(opened.store);
    EXPECT_NE(opened.error.find("readonly"), std::string::npos) << opened.error;
}

// A store open on a file of its own, with its log kept, for the cases that
// change the file under the running store.
class RunningSqliteAccountStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        path_ = folder_.filePath("accounts.sqlite");
        opened_ = OpenStore(path_, &log_);
        ASSERT_TRUE(opened_.store) << opened_.error;
    }

    SqliteAccountStore &Store() { return *opened_.store; }

    QString path_;
    std::vector<std::string> log_;

private:
    QTemporaryDir folder_;
    Opened opened_;
};

TEST_F(RunningSqliteAccountStore, RunTimeFailuresAreLoggedAndLoseNothing) {
    SqliteAccountStore &store = Store();
    store.Save("ann", Sample(10));
    store.Save("bob", Sample(20));

    // The table goes away under the running store.
    ASSERT_TRUE(RunOnFile(path_, "ALTER TABLE accounts RENAME TO accounts_away"));
    store.Save("ann", Sample(11));
    EXPECT_TRUE(Mentions(log_, "cannot store the account of 'ann'"));
    EXPECT_EQ(store.Load("ann"), Sample(11));
    // bob's row cannot be read: he plays on a fresh account in memory...
    EXPECT_EQ(store.Load("bob"), NewAccount());
    EXPECT_TRUE(Mentions(log_, "cannot read the account of 'bob'"));
    store.Save("bob", Sample(21));
    EXPECT_EQ(store.Load("bob"), Sample(21));

    ASSERT_TRUE(RunOnFile(path_, "ALTER TABLE accounts_away RENAME TO accounts"));
    store.Save("cid", Sample(30));
    Opened reopened = OpenStore(path_);
    ASSERT_TRUE(reopened.store) << reopened.error;
    EXPECT_EQ(reopened.store->Load("cid"), Sample(30));
    // ...ann's change waited and went in with the next write...
    EXPECT_EQ(reopened.store->Load("ann"), Sample(11));
    // ...and the fresh account never replaced bob's stored one.
    EXPECT_EQ(reopened.store->Load("bob"), Sample(20));
}

// A game's sheet changes three accounts. Written one by one, a failure (or
// a kill) between two rows would pay one seat and not the others.
TEST_F(RunningSqliteAccountStore, ASheetsAccountsAreWrittenAllOrNone) {
    SqliteAccountStore &store = Store();
    store.SaveAll({{"ann", Sample(100)}, {"bob", Sample(200)}, {"cid", Sample(300)}});
    auto storedGold = [&](const std::string &id) {
        Opened reader = OpenStore(path_);
        return reader.store ? reader.store->Load(id).Gold : -1;
    };
    EXPECT_EQ(storedGold("ann"), 100);
    EXPECT_EQ(storedGold("cid"), 300);

    // bob's row refuses the next change, after ann's has been written.
    ASSERT_TRUE(RunOnFile(path_,
                          "CREATE TRIGGER refuse_bob BEFORE UPDATE ON accounts"
                          " WHEN NEW.login_id = 'bob' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    store.SaveAll({{"ann", Sample(130)}, {"bob", Sample(170)}, {"cid", Sample(300)}});
    EXPECT_TRUE(Mentions(log_, "none of them is written"));
    EXPECT_EQ(storedGold("ann"), 100);
    EXPECT_EQ(storedGold("bob"), 200);
    // The game still counts: the server plays on with the new gold...
    EXPECT_EQ(store.Load("ann").Gold, 130);
    EXPECT_EQ(store.Load("bob").Gold, 170);

    // A change of its own while bob's row still refuses does not write the
    // held sheet by halves: ann's row waits with bob's.
    store.Save("ann", Sample(140));
    EXPECT_EQ(storedGold("ann"), 100);
    EXPECT_EQ(store.Load("ann").Gold, 140);

    // ...and writes it with the next change once the file takes it again.
    ASSERT_TRUE(RunOnFile(path_, "DROP TRIGGER refuse_bob"));
    store.Save("dan", Sample(400));
    EXPECT_EQ(storedGold("ann"), 140);
    EXPECT_EQ(storedGold("bob"), 170);
    EXPECT_EQ(storedGold("dan"), 400);
}

}  // namespace
}  // namespace tw::server
