// "再来一局": a practice table on this machine for a logged game. A table
// server on a free loopback port deals the log's cards again (its bots at
// the chosen level), and a game hall of its own seats the player there with
// the client beside it. The hall and its client run with a private runtime
// folder, so that they never meet the player's own hall and table, and with
// TARNWICK_PRACTICE=1. The server ends when the hall ends; both end with
// the launcher, and with this process should it die.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QProcess;
class QTemporaryDir;
class QTimer;

namespace tw::app {

struct PracticeSetup {
    // Where tarnwick-server and tarnwick-lobby are: beside the client.
    QString ProgramFolder;
    // Added to the server's own options.
    QStringList ServerOptions;
};

// The program folder of this process.
PracticeSetup DefaultPracticeSetup();

// The bots' levels as the server names them and as the player reads them.
struct PracticeLevel {
    const char *Name;
    const char *Caption;
};
inline constexpr PracticeLevel kPracticeLevels[] = {
    {"easy", "简单"}, {"normal", "普通"}, {"hard", "困难"}};
inline constexpr int kDefaultPracticeLevel = 1;

class PracticeLauncher final : public QObject {
public:
    // Tells the player why the table could not be started or stopped early.
    using Report = std::function<void(const QString &problem)>;

    PracticeLauncher(PracticeSetup setup, Report report, QObject *parent = nullptr);
    // Ends the hall (which asks its client to leave) and then the server,
    // without waiting for them.
    ~PracticeLauncher() override;

    // Starts the server on the log's deal, then the hall once it listens.
    // False, after reporting why, when nothing could be started.
    bool Start(const QString &logPath, const QString &loginId, const QString &botLevel);
    // The server or the hall is still running.
    bool Running() const;
    // The server's port once it listens.
    std::optional<quint16> Port() const { return port_; }
    // The hall's and its client's runtime folder while they run.
    QString RuntimeFolder() const;

private:
    void ReadServer();
    void StartHall();
    void Fail(const QString &problem);
    void EndAll();

    PracticeSetup setup_;
    Report report_;
    QString loginId_;
    std::unique_ptr<QTemporaryDir> runtime_;
    QProcess *server_ = nullptr;
    QProcess *hall_ = nullptr;
    QTimer *listenGuard_ = nullptr;
    QByteArray serverText_;  // the server's standard error until it listens
    std::optional<quint16> port_;
};

}  // namespace tw::app
