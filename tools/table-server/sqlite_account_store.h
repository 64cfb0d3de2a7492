// Accounts in an SQLite database through Qt SQL, so that gold, points and
// statistics outlive a restart of the server.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "accounts.h"

namespace tw::server {

class SqliteAccountStore : public AccountStore {
public:
    using Log = std::function<void(const std::string &line)>;

    // The store on the database file at `path` (created with its table when
    // missing), or why it cannot be used. ":memory:" or an empty path keeps
    // the accounts in memory. Failures of Load and Save later on go to `log`.
    static std::variant<std::unique_ptr<SqliteAccountStore>, std::string> Open(
        const std::string &path, Log log);

    ~SqliteAccountStore() override;
    // The connection name is made from the object's address.
    SqliteAccountStore(const SqliteAccountStore &) = delete;
    SqliteAccountStore &operator=(const SqliteAccountStore &) = delete;

    Account Load(const std::string &loginId) override;
    void Save(const std::string &loginId, const Account &account) override;
    // One transaction: a server killed halfway through a sheet leaves every
    // row as it was before the game or as it is after it, never a mix.
    void SaveAll(const std::vector<std::pair<std::string, Account>> &changes) override;

private:
    explicit SqliteAccountStore(Log log);
    std::string Prepare(const std::string &path);
    bool Write(const std::string &loginId, const Account &account);
    void WriteUnsaved();

    QString connectionName_;
    QSqlDatabase database_;
    Log log_;
    // Accounts whose last Save did not reach the database: they are newer than
    // their rows, so Load answers from here and every later write retries them.
    std::map<std::string, Account> unsaved_;
    // Accounts that could not be read: the stored row is unknown, so these are
    // played for the rest of the run in memory and never written over it.
    std::map<std::string, Account> temporary_;
};

}  // namespace tw::server
