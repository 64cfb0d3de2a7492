// One simulated person: a connection to the table server that logs in and
// plays with a LoadPlayer, answering after a short random pause.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <cstdint>
#include <random>
#include <string>

#include "load_player.h"
#include "net/protocol/packet.h"
#include "net/protocol/session_messages.h"

namespace tw::loadgen {

class Run;

class Client : public QObject {
public:
    Client(Run &run, int index, std::uint32_t seed);
    void Connect(quint16 port);
    // The server is gone: whatever was under way is over.
    void Forget();

    std::string Id;
    LoadPlayer Player;
    bool InGame = false;
    bool Seated = false;
    std::int64_t StartGold = -1;
    std::int64_t ExpectedGold = 0;
    int Sheets = 0;

private:
    void OnReadyRead();
    void OnDisconnected();
    void Handle(const tw::protocol::Packet &packet);
    void Send(tw::protocol::Packet packet);

    Run &run_;
    QTcpSocket socket_;
    QByteArray buffer_;
    tw::protocol::SessionTag tag_;
    std::uint32_t generation_ = 0;  // answers queued for an older connection are dropped
    bool redealNext_ = false;
    std::mt19937 random_;
};

}  // namespace tw::loadgen
