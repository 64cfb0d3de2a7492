// The statistics store in an SQLite database through Qt SQL, in the user's
// state folder beside the records file.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/statistics_store.h"

namespace tw::platform::qt {

// The database file in a state folder.
std::string StatisticsPath(const std::string &stateFolder);

class QtStatisticsStore final : public StatisticsStore {
public:
    // The path comes when the store is first used, so that a client that
    // never finishes a game never opens the database.
    using PathSource = std::function<std::string()>;
    // Shows the statistics window of a player.
    using Opener = std::function<void(const std::string &loginId)>;
    QtStatisticsStore(PathSource path, Opener opener);
    ~QtStatisticsStore() override;
    // The connection name is made from the object's address.
    QtStatisticsStore(const QtStatisticsStore &) = delete;
    QtStatisticsStore &operator=(const QtStatisticsStore &) = delete;

    bool AddGame(const GameResult &game) override;
    std::optional<std::vector<GameResult>> Games(const std::string &loginId) override;
    bool ClearGames(const std::string &loginId) override;
    bool CanShowWindow() const override { return static_cast<bool>(opener_); }
    void ShowWindow(const std::string &loginId) override;

    // Called after each game that reached the file (an open window shows it).
    void SetOnGameAdded(std::function<void()> onGameAdded) {
        onGameAdded_ = std::move(onGameAdded);
    }

    // Why the last call failed; empty after a call that worked.
    const std::string &LastError() const { return error_; }

private:
    bool Open();
    // Closes the connection after a failure, so that the next call opens the
    // file afresh (it may have been mended or unlocked meanwhile).
    bool Fail(const QString &why);

    PathSource path_;
    Opener opener_;
    std::function<void()> onGameAdded_;
    QString connectionName_;
    QSqlDatabase database_;
    std::string error_;
};

}  // namespace tw::platform::qt
