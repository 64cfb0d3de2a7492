// The network side of the table server: connections on loopback, logins and
// reconnects, seats and bots, timers, chat, and the test faults. One thread,
// driven by Qt's socket and timer events.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "accounts.h"
#include "deck.h"
#include "net/protocol/packet.h"
#include "net/protocol/seat_messages.h"
#include "platform/text_codec.h"
#include "server_options.h"
#include "table_game.h"

class QTcpSocket;

namespace tw::server {

class TableServer : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const std::string &line)>;

    TableServer(ServerOptions options, std::unique_ptr<AccountStore> accounts, Log log);
    ~TableServer() override;

    // Listens on 127.0.0.1; false (with the reason logged) when the port is taken.
    bool Listen();
    quint16 Port() const { return listener_.serverPort(); }
    // Serves a connection that did not come through the listener (an
    // in-memory socket of a test); the socket's parent keeps owning it.
    void Adopt(QTcpSocket *socket);

private:
    struct Connection;
    enum class Occupant { Empty, Person, Bot };
    struct Seat {
        Occupant Who = Occupant::Empty;
        std::string LoginId;
        protocol::PlayerProfile Profile;
        Connection *Link = nullptr;  // null for bots and for a person whose connection is gone
        bool Ready = false;
        bool Leaving = false;  // left during a game: a bot plays the seat to the end
        protocol::SessionTag Tag;
        std::deque<protocol::Packet> Missed;             // sent while the connection was gone
        std::optional<protocol::Packet> LastGamePacket;  // the game's latest packet to this seat
    };
    struct Table {
        int Id = 0;
        std::array<Seat, 3> Seats;
        std::unique_ptr<TableGame> Game;
        bool GameRunning = false;
        std::uint32_t GamesPlayed = 0;
        QTimer BotFill;
        QTimer Move;  // a bot's move, or a time-out for a person
        QTimer NextDeal;
        std::uint32_t MoveSerial = 0;
        std::uint32_t LoggedPrompt = 0;  // serial of the last prompt the verbose log named
        bool LandlordLogged = false;
        bool BotChatted = false;  // the bot line of this game has been said
    };
    // Who made a move: a person's own answer, the server in a quiet person's
    // place, or a bot (also in the seat of a person who left).
    enum class Mover { Person, StepIn, Bot };

    void OnNewConnection();
    void OnReadyRead(Connection *connection);
    void OnDisconnected(Connection *connection);
    void HandlePacket(Connection *connection, const protocol::Packet &packet);
    void HandleLogin(Connection *connection, const protocol::Packet &packet);
    void HandleReconnect(Connection *connection, const protocol::Packet &packet);
    void HandleChat(Table &table, int seat, const protocol::Packet &packet);
    void HandleReadyOrLeave(Connection *connection, Table &table, int seat,
                            const protocol::Packet &packet);

    void SeatPerson(Connection *connection, const std::string &loginId);
    void FillWithBots(Table &table);
    void Vacate(Table &table, int seat);
    void StartGame(Table &table);
    bool MakeMove(Table &table, int seat, const protocol::Packet &packet, Mover mover);
    void AfterMove(Table &table);
    void Schedule(Table &table);
    void FinishGame(Table &table);
    void CloseTableIfEmpty(Table &table);

    void SendTo(Table &table, int seat, const protocol::Packet &packet);
    void Write(Connection *connection, protocol::Packet packet);
    void SendToPersons(Table &table, const protocol::Packet &packet, int exceptSeat = -1);
    protocol::SeatTaken SeatMessage(const Table &table, int seat, int receiver) const;
    void CloseSoon(Connection *connection);
    void Fault(Connection *connection, Moment moment);
    Table *TableOf(const Connection *connection);
    protocol::PlayerProfile ProfileOf(const std::string &loginId, const Account &account) const;
    protocol::SessionTag NewTag();
    void Note(const std::string &line) const { log_(line); }
    // "seat 1 (ann)": how the log names a seat.
    std::string SeatName(const Table &table, int seat) const;

    ServerOptions options_;
    std::unique_ptr<AccountStore> accounts_;
    Log log_;
    // The server's GBK converters: names, chat lines and reasons on the wire.
    platform::GbkCodec gbk_;
    QTcpServer listener_;
    DealRandom deals_;
    // The logged deal (--deal-from) until the first game has dealt it.
    std::optional<DealtCards> firstDeal_;
    std::mt19937 tags_;
    QElapsedTimer clock_;
    std::map<const QTcpSocket *, std::unique_ptr<Connection>> connections_;
    std::vector<std::unique_ptr<Table>> tables_;
    int nextTableId_ = 1;
    int botsMade_ = 0;
    MomentSet dropsDone_;
    bool malformedDone_ = false;
};

}  // namespace tw::server
