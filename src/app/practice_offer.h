// The replay window's "再来一局": asks the bots' level and starts a
// practice table on the replayed game's deal, telling the player plainly
// when it cannot.
#pragma once

#include <QObject>
#include <QString>

#include "app/practice_launcher.h"

class QWidget;

namespace tw::app {

class PracticeOffer final : public QObject {
public:
    // The window hosts the questions and the reports; the login id is the
    // logged player's, who sits down again at the logged seat.
    PracticeOffer(QWidget *window, QString logPath, QString loginId, PracticeSetup setup);

    // Asks the level ("普通" chosen), then starts the table.
    void Ask();
    const PracticeLauncher &Launcher() const { return launcher_; }

private:
    void Tell(const QString &problem);

    QWidget *window_;
    QString logPath_;
    QString loginId_;
    PracticeLauncher launcher_;
};

}  // namespace tw::app
