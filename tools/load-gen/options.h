// The load generator's command line.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tw::loadgen {

struct Options {
    QString ServerPath;  // start and manage this server; else connect to Port
    quint16 Port = 0;
    int Clients = 300;
    int Seconds = 600;
    int TurnTime = 5;
    int ThinkMin = 100;
    int ThinkMax = 500;
    int KillAt = 0;  // seconds into the run; 0 = never
    int DrainSeconds = 180;
    QString Secret;
    QString Database;
    QString ServerLog;  // where the managed server's log goes, or the running server's log
    qint64 ServerPid = 0;
    quint32 Seed = 1;
};

// The settings the command line asks for. A bad option is told on stderr and
// gives nothing; --help prints the usage and ends the program.
std::optional<Options> ParseOptions(const QCoreApplication &application);

}  // namespace tw::loadgen
