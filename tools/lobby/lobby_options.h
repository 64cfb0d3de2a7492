// The game hall's own command-line options.
#pragma once

#include <QString>
#include <QStringList>

#include "lobby/seat_fields.h"

namespace tw::lobby {

struct LobbyOptions {
    SeatFields Fields;
    QString ClientPath;        // the table program to start
    bool SeatAtStart = false;  // start the table as soon as the window listens
};

struct ParsedOptions {
    LobbyOptions Options;
    QString Error;  // not empty: the options cannot be used, and why
    bool ShowHelp = false;
    QString HelpText;
};

// arguments[0] is the program; clientPath is used when --client is not given.
ParsedOptions ParseLobbyOptions(const QStringList &arguments, const QString &clientPath);

}  // namespace tw::lobby
