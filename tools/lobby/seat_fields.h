// The ten fields of the command line the game hall starts the table with.
#pragma once

#include <QString>

#include "lobby/lobby_texts.h"

namespace tw::lobby {

inline constexpr int kConnectDirect = 0;
inline constexpr int kConnectProxy = 5;

// Defaults point at a table server on this machine.
struct SeatFields {
    QString LoginId = QStringLiteral("player1");
    QString LoginKey;
    QString ServerHost = QStringLiteral("127.0.0.1");
    int ServerPort = 47100;
    QString LocationText = QString::fromUtf8(texts::kDefaultLocation);
    int ConnectMode = kConnectDirect;
    QString ProxyHost = QStringLiteral("127.0.0.1");
    int ProxyPort = 1080;
    QString ProxyUser;
    QString ProxyPassword;

    bool operator==(const SeatFields &) const = default;
};

}  // namespace tw::lobby
