// Connections, seats, bots, timers and faults of the table server.
#include "table_server.h"

#include <QTcpSocket>
#include <algorithm>

#include "bots.h"
#include "net/protocol/bidding_messages.h"
#include "net/protocol/chat_messages.h"
#include "net/protocol/deal_messages.h"
#include "net/protocol/play_messages.h"
#include "net/protocol/score_messages.h"
#include "net/protocol/session_messages.h"

namespace tw::server {

namespace proto = tw::protocol;

namespace {

// A person's prompt runs on the client's own clock, which answers for the
// player when it runs out; the server steps in only this much later, for a
// client that has gone quiet.
constexpr std::chrono::milliseconds kGrace{5000};
// Time to look at a full table before the first deal.
constexpr std::chrono::milliseconds kDealPause{2000};
// Time to see that everybody passed before the cards are dealt again.
constexpr std::chrono::milliseconds kRedealPause{1500};
// A refused or removed client gets this long to read its packet before the
// connection closes.
constexpr std::chrono::milliseconds kCloseDelay{500};
// Chat: at most this many lines per window from one connection.
constexpr int kChatLines = 3;
// Width in milliseconds of the sliding chat window. HandleChat drops stamps older than this before
// counting them. For example, with lines accepted at 0, 500 and 1000 ms, a line at 1500 ms is
// dropped. A line at 2100 ms passes, because the 0 ms stamp is then more than 2000 ms old and is
// popped, which leaves two.
constexpr qint64 kChatWindowMs = 2000;
// Packets kept for a person whose connection is gone; a game sends far fewer.
constexpr std::size_t kMissedLimit = 1024;
// Below this a person cannot cover a game's stake and is sent away; the next
// login tops the purse up again.
constexpr std::int64_t kMinimumGold = 100;
// Gold given to each new bot's profile. FinishGame keeps a bot's gold at no less than a tenth of
// this (5000), so bots keep playing however they lose.
constexpr std::int64_t kBotGold = 50000;

// FillWithBots picks a nickname by the server-wide bot count modulo the array size, so the seventh
// bot made takes the first name again.
const char *const kBotNames[] = {"小白", "阿福", "老K", "胖虎", "豆豆", "阿彩"};

}  // namespace

// Per-socket state, owned by connections_ and keyed by the socket. The signal lambdas hold a raw
// pointer to it, so it must stay in the map until OnDisconnected erases it.
struct TableServer::Connection {
    // Owned by Qt's object tree; it is released through deleteLater in OnDisconnected, not by this
    // struct.
    QTcpSocket *Socket = nullptr;
    // Received bytes that do not yet make a whole packet.
    QByteArray Buffer;
    // Set by an accepted login or reconnect, and cleared when the person leaves or is removed by a
    // newer login of the same id.
    bool LoggedIn = false;
    // Once set, the read loop stops taking packets, SendToPersons skips this connection, SendTo
    // queues into Missed, and the drop option will not pick it again.
    bool Closing = false;
    // Holds the id from the request, so it is known even after LoggedIn is cleared.
    std::string LoginId;
    // 0 and -1 mean unseated. TableOf also requires the seat's Link to point back here, so stale
    // values match nothing.
    int TableId = 0;
    int Seat = -1;
    // Stamped into every packet written to this connection; incoming packets must carry it. A
    // reconnect takes over the seat's tag instead of drawing a new one.
    proto::SessionTag Tag;
    // Clock stamps of accepted chat lines still inside the window, oldest first.
    std::deque<qint64> ChatTimes;
    // A play that arrived as the line went down (the queued fault), handled
    // once the connection is gone.
    std::optional<proto::Packet> HeldPlay;
};

// The deal and tag generators both derive from the Seed option (0 when absent), so a seeded run
// repeats its deals and tags. The tag seed is mixed with a constant so the two streams differ.
TableServer::TableServer(ServerOptions options, std::unique_ptr<AccountStore> accounts, Log log)
    : options_(std::move(options)),
      accounts_(std::move(accounts)),
      log_(std::move(log)),
      deals_(options_.Seed.value_or(0)),
      firstDeal_(options_.FirstDeal),
      tags_(options_.Seed.value_or(0) ^ 0x5A17u) {
    // Chat rate limiting measures against this clock.
    clock_.start();
    connect(&listener_, &QTcpServer::newConnection, this, &TableServer::OnNewConnection);
}

TableServer::~TableServer() = default;

// Binds to loopback only. On failure it logs Qt's error text and returns false. The success note
// reports serverPort(), which shows the real port when the option asks for port 0.
bool TableServer::Listen() {
    if (!listener_.listen(QHostAddress::LocalHost, options_.Port)) {
        Note("cannot listen on 127.0.0.1:" + std::to_string(options_.Port) + ": " +
             listener_.errorString().toStdString());
        return false;
    }
    Note("listening on 127.0.0.1:" + std::to_string(listener_.serverPort()));
    return true;
}

// Takes the low two bytes of one generator draw and redraws while both are zero. Each login gets a
// new tag, so packets of an earlier session on the same id fail HandlePacket's check.
proto::SessionTag TableServer::NewTag() {
    proto::SessionTag tag;
    do {
        const auto value = tags_();
        tag = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    } while (tag == proto::SessionTag{});  // 0, 0 is what a client sends before its first packet
    return tag;
}

// One newConnection signal can stand for several sockets, so the loop drains every pending one.
void TableServer::OnNewConnection() {
    while (QTcpSocket *socket = listener_.nextPendingConnection()) {
        Adopt(socket);
    }
}

// readyRead is a direct connection, so packets are handled as they arrive. Disconnect is queued so
// the Connection outlives any handler still using it.
void TableServer::Adopt(QTcpSocket *socket) {
    auto connection = std::make_unique<Connection>();
    connection->Socket = socket;
    Connection *raw = connection.get();
    connections_[socket] = std::move(connection);
    connect(socket, &QTcpSocket::readyRead, this, [this, raw] { OnReadyRead(raw); });
    // Queued: a write inside a handler must never delete the connection under it.
    connect(
        socket, &QTcpSocket::disconnected, this, [this, raw] { OnDisconnected(raw); },
        Qt::QueuedConnection);
}

void TableServer::OnReadyRead(Connection *connection) {
    connection->Buffer += connection->Socket->readAll();
    // TCP keeps no message boundaries: bytes wait until a whole packet is there.
    while (connection->Buffer.size() >= static_cast<qsizetype>(proto::kPacketSize) &&
           !connection->Closing) {
        proto::Packet packet{};
        // Through a view of just the packet's bytes: a copy straight from
        // constData() makes g++ 12 at -O3 warn of Qt's shared empty array.
        const QByteArrayView whole =
            QByteArrayView(connection->Buffer).first(static_cast<qsizetype>(proto::kPacketSize));
        // The copy covers exactly kPacketSize bytes, so the packet is filled completely.
        std::copy(whole.begin(), whole.end(), reinterpret_cast<char *>(packet.data()));
        connection->Buffer.remove(0, static_cast<qsizetype>(proto::kPacketSize));
        HandlePacket(connection, packet);
    }
}

// A person seated in a running game keeps the seat, with Link cleared and Drops counted. Between
// games the seat is vacated. Unseated connections are only logged, and only in verbose mode.
void TableServer::OnDisconnected(Connection *connection) {
    const auto found = connections_.find(connection->Socket);
    // Guards against a socket the map no longer holds.
    if (found == connections_.end()) {
        return;
    }
    if (Table *table = TableOf(connection)) {
        Seat &seat = table->Seats[static_cast<std::size_t>(connection->Seat)];
        if (table->GameRunning) {
            // The seat waits for a reconnect; its prompts time out meanwhile.
            seat.Link = nullptr;
            Account account = accounts_->Load(seat.LoginId);
            ++account.Drops;
            accounts_->Save(seat.LoginId, account);
            Note("table " + std::to_string(table->Id) + " seat " +
                 std::to_string(connection->Seat) + ": connection lost during a game");
            // Restarts the move timer for the current prompt, so the server steps in once the
            // prompt time plus grace runs out.
            Schedule(*table);
            // A play held back by the Queued drop is applied now, as the person's own answer,
            // after the seat has lost its link.
            if (connection->HeldPlay &&
                MakeMove(*table, connection->Seat, *connection->HeldPlay, Mover::Person)) {
                AfterMove(*table);
            }
        } else {
            Vacate(*table, connection->Seat);
        }
    } else if (options_.Verbose && !connection->LoginId.empty()) {
        Note(connection->LoginId + ": connection closed away from the tables");
    }
    // deleteLater defers deletion to the event loop; the map entry goes at once.
    connection->Socket->deleteLater();
    connections_.erase(found);
}

// Linear search over tables. A closed table has a negated Id, so it never matches a connection's
// positive TableId.
TableServer::Table *TableServer::TableOf(const Connection *connection) {
    for (auto &table : tables_) {
        if (table->Id == connection->TableId && connection->Seat >= 0 &&
            table->Seats[static_cast<std::size_t>(connection->Seat)].Link == connection) {
            return table.get();
        }
    }
    return nullptr;
}

// Takes the packet by value, so stamping the tag does not alter the caller's copy, for example a
// stored Missed or LastGamePacket. A null connection, as for a seat whose link is gone, writes
// nothing.
void TableServer::Write(Connection *connection, proto::Packet packet) {
    if (connection == nullptr || connection->Socket == nullptr) {
        return;
    }
    proto::WriteSessionTag(packet, connection->Tag);
    connection->Socket->write(reinterpret_cast<const char *>(packet.data()),
                              static_cast<qint64>(packet.size()));
}

// Closing is set at once so nothing more is read from or broadcast to this connection. The delayed
// disconnect is bound to the socket and is not run if the socket is destroyed first.
void TableServer::CloseSoon(Connection *connection) {
    connection->Closing = true;
    QTcpSocket *socket = connection->Socket;
    QTimer::singleShot(kCloseDelay, socket, [socket] { socket->disconnectFromHost(); });
}

// Login and reconnect are taken in any state. Every other type needs, in order, a login, a seat
// found by TableOf and a matching session tag; otherwise it is logged and dropped.
void TableServer::HandlePacket(Connection *connection, const proto::Packet &packet) {
    const int type = packet[proto::kMsgTypeAt];
    if (type == proto::kLogin) {
        HandleLogin(connection, packet);
        return;
    }
    if (type == proto::kReconnect) {
        HandleReconnect(connection, packet);
        return;
    }
    if (!connection->LoggedIn) {
        Note("MsgType " + std::to_string(type) + " before a login: ignored");
        return;
    }
    Table *table = TableOf(connection);
    if (table == nullptr) {
        Note(connection->LoginId + ": MsgType " + std::to_string(type) +
             " without a seat: ignored");
        return;
    }
    // The client sends its leave packet straight to the socket, past the step
    // that stamps the session tag, so it comes with 0, 0 there. It arrives on
    // the person's own connection, which is what the tag would vouch for.
    const bool unstampedLeave = type == proto::kReadyOrLeave &&
                                !proto::ReadyOrLeave::Decode(packet).Ready &&
                                proto::ReadSessionTag(packet) == proto::SessionTag{};
    // Every packet other than the unstamped leave must carry this connection's current tag.
    if (!unstampedLeave && proto::ReadSessionTag(packet) != connection->Tag) {
        Note(connection->LoginId + ": MsgType " + std::to_string(type) +
             " with a stale session tag: ignored");
        return;
    }
    const int seat = connection->Seat;
    switch (type) {
        case proto::kKeepAlive:
            return;
        case proto::kReadyOrLeave:
            HandleReadyOrLeave(connection, *table, seat, packet);
            return;
        case proto::kChat:
            HandleChat(*table, seat, packet);
            return;
        case proto::kKick:
        case proto::kCallLandlord:
        case proto::kPlay:
            // Kick, call and play answers only mean something while a game runs.
            if (!table->GameRunning) {
                Note(connection->LoginId + ": MsgType " + std::to_string(type) +
                     " between games: ignored");
                return;
            }
            if (type == proto::kPlay) {
                // The Queued drop can hang up on this connection before the play is applied. The
                // play is then kept in HeldPlay and made in OnDisconnected instead of here.
                Fault(connection, Moment::Queued);
                if (connection->Closing) {
                    connection->HeldPlay = packet;
                    return;
                }
            }
            // A move the game rejects changes nothing and reschedules nothing.
            if (MakeMove(*table, seat, packet, Mover::Person)) {
                AfterMove(*table);
            }
            return;
        default:
            Note(connection->LoginId + ": unknown MsgType " + std::to_string(type) + ": ignored");
    }
}

// Refusal sends a result and closes the connection soon. Acceptance removes any older seat of the
// same id, tops up low gold, counts the login and then seats the person.
void TableServer::HandleLogin(Connection *connection, const proto::Packet &packet) {
    if (connection->LoggedIn) {
        Note(connection->LoginId + ": a second login on one connection: ignored");
        return;
    }
    const proto::LoginRequest request = proto::LoginRequest::Decode(packet);
    proto::LoginResult result;
    // Filled before the refusal branch, so a refused client receives the same limits as an
    // accepted one.
    result.IdleLimit = static_cast<std::uint8_t>(options_.IdleLimit);
    result.TurnTime = static_cast<std::uint8_t>(options_.Game.TurnTime.count());
    result.FirstAddress = options_.FirstPane;
    result.SecondAddress = options_.SecondPane;
    // The key is compared and never logged.
    const bool keyOk = options_.Secret.empty() || request.LoginKey == options_.Secret;
    // An empty id is refused like a wrong key. The result code is the RefuseLogin option when it
    // is nonzero, otherwise 3.
    if (options_.RefuseLogin != 0 || !keyOk || request.LoginId.empty()) {
        result.Result =
            static_cast<std::uint8_t>(options_.RefuseLogin != 0 ? options_.RefuseLogin : 3);
        Write(connection, result.Encode());
        CloseSoon(connection);
        Note("login of '" + request.LoginId + "' refused with result " +
             std::to_string(result.Result));
        return;
    }
    // The same id at a table already: the older connection is removed.
    for (auto &table : tables_) {
        for (std::size_t s = 0; s < table->Seats.size(); ++s) {
            Seat &seat = table->Seats[s];
            if (seat.Who != Occupant::Person || seat.LoginId != request.LoginId) {
                continue;
            }
            if (Connection *old = seat.Link) {
                // The old connection is detached and logged out before it closes, so its later
                // disconnect finds no seat to touch.
                Write(old, proto::Removed{"您的账号在别处登录，本桌已离开。"}.Encode(gbk_));
                old->TableId = 0;
                old->Seat = -1;
                old->LoggedIn = false;
                CloseSoon(old);
            }
            if (table->GameRunning) {
                seat.Link = nullptr;
                seat.Leaving = true;
                Schedule(*table);
            } else {
                Vacate(*table, static_cast<int>(s));
            }
        }
    }
    connection->LoggedIn = true;
    connection->LoginId = request.LoginId;
    connection->Tag = NewTag();
    Account account = accounts_->Load(request.LoginId);
    // A purse below the minimum is replaced with kStartingGold, not added to.
    if (account.Gold < kMinimumGold) {
        account.Gold = kStartingGold;
    }
    ++account.Logins;
    accounts_->Save(request.LoginId, account);
    result.Result = proto::LoginResult::kAccepted;
    Write(connection, result.Encode());
    Note("login of '" + request.LoginId + "'");
    // The Login drop may close this connection right away; then no seat is taken.
    Fault(connection, Moment::Login);
    if (!connection->Closing) {
        SeatPerson(connection, request.LoginId);
    }
}

// Resumes a seat in a running game. The seat must belong to this id, have no link, not be leaving,
// and hold the tag the client presents. If several seats match, the last one found wins.
void TableServer::HandleReconnect(Connection *connection, const proto::Packet &packet) {
    const proto::LoginRequest request = proto::LoginRequest::Decode(packet);
    const bool keyOk = options_.Secret.empty() || request.LoginKey == options_.Secret;
    Table *found = nullptr;
    int foundSeat = -1;
    for (auto &table : tables_) {
        for (int s = 0; s < 3; ++s) {
            const Seat &seat = table->Seats[static_cast<std::size_t>(s)];
            if (table->GameRunning && seat.Who == Occupant::Person &&
                seat.LoginId == request.LoginId && seat.Link == nullptr && !seat.Leaving &&
                seat.Tag == request.Tag) {
                found = table.get();
                foundSeat = s;
            }
        }
    }
    // A connection that is already logged in cannot reconnect on top of that login.
    if (options_.RefuseReconnect || !keyOk || found == nullptr || connection->LoggedIn) {
        Write(connection, proto::ReconnectResult{0}.Encode());
        CloseSoon(connection);
        Note("reconnect of '" + request.LoginId + "' refused");
        return;
    }
    Seat &seat = found->Seats[static_cast<std::size_t>(foundSeat)];
    connection->LoggedIn = true;
    connection->LoginId = request.LoginId;
    // The seat's tag is reused, so the client keeps stamping the tag it already had.
    connection->Tag = seat.Tag;
    connection->TableId = found->Id;
    connection->Seat = foundSeat;
    // Re-linking the seat makes SendTo write to this connection again instead of queueing.
    seat.Link = connection;
    Write(connection, proto::ReconnectResult{1}.Encode());
    // If the Resume drop closes the connection here, Missed stays untouched. The seat's link is
    // cleared again when this connection goes.
    Fault(connection, Moment::Resume);
    if (connection->Closing) {
        // The catch-up waits for the next reconnect.
        return;
    }
    // The client kept its table; what it missed while away brings it up to date.
    for (const proto::Packet &missed : seat.Missed) {
        Write(connection, missed);
    }
    // An answer sent just before the loss may never have arrived. A prompt of
    // the landlord stage or of the kicks only shows buttons again, so it is
    // safe to repeat; a play report is not (it would take cards twice), and a
    // lost play is covered by the turn's time-out instead.
    const Prompt &prompt = found->Game->Pending();
    // Relies on the message type codes from kKick up to kPointsBid being the repeatable prompt
    // kinds.
    const bool repeatable = seat.LastGamePacket &&
                            (*seat.LastGamePacket)[proto::kMsgTypeAt] >= proto::kKick &&
                            (*seat.LastGamePacket)[proto::kMsgTypeAt] <= proto::kPointsBid;
    // Only when nothing was queued, since a queue already ends with every packet sent after the
    // loss, and only when the pending prompt is this seat's.
    if (seat.Missed.empty() && prompt.Seat == foundSeat && repeatable) {
        Write(connection, *seat.LastGamePacket);
    }
    Note("reconnect of '" + request.LoginId + "' with " + std::to_string(seat.Missed.size()) +
         " packets to catch up");
    seat.Missed.clear();
    // Restarts the move timer with the full prompt time plus grace for the returning person.
    Schedule(*found);
}

// Ready is taken only between games; it is broadcast to the table and may start the deal pause.
// Leaving detaches and logs out the connection but leaves its socket open.
void TableServer::HandleReadyOrLeave(Connection *connection, Table &table, int seat,
                                     const proto::Packet &packet) {
    const proto::ReadyOrLeave message = proto::ReadyOrLeave::Decode(packet);
    Seat &place = table.Seats[static_cast<std::size_t>(seat)];
    if (message.Ready) {
        if (table.GameRunning) {
            Note(place.LoginId + ": ready during a game: ignored");
            return;
        }
        place.Ready = true;
        if (options_.Verbose) {
            Note("table " + std::to_string(table.Id) + ": " + SeatName(table, seat) + " is ready");
        }
        SendToPersons(table, proto::ReadyReport{place.LoginId, 1}.Encode());
        Schedule(table);
        return;
    }
    Note(place.LoginId + ": leaves table " + std::to_string(table.Id));
    connection->TableId = 0;
    connection->Seat = -1;
    connection->LoggedIn = false;
    if (table.GameRunning) {
        // The game goes on with a bot in the seat; the result is still the leaver's.
        place.Link = nullptr;
        place.Leaving = true;
        Schedule(table);
    } else {
        Vacate(table, seat);
    }
}

// Allows at most kChatLines lines per kChatWindowMs from one connection. The stamp is recorded
// before the empty-text check, so empty lines also count against the limit.
void TableServer::HandleChat(Table &table, int seat, const proto::Packet &packet) {
    Connection *connection = table.Seats[static_cast<std::size_t>(seat)].Link;
    const qint64 now = clock_.elapsed();
    // Drops stamps that have left the window; the deque is oldest first.
    while (!connection->ChatTimes.empty() && now - connection->ChatTimes.front() > kChatWindowMs) {
        connection->ChatTimes.pop_front();
    }
    if (static_cast<int>(connection->ChatTimes.size()) >= kChatLines) {
        Note(connection->LoginId + ": chat too fast: line dropped");
        return;
    }
    connection->ChatTimes.push_back(now);
    const proto::ChatLine line = proto::ChatLine::Decode(packet, gbk_);
    if (line.Text.empty()) {
        return;
    }
    // Broadcast with the sender's seat mask, the sender included, since no seat is excepted.
    SendToPersons(table, proto::ChatLine{SeatMask(seat), line.Text}.Encode(gbk_));
}

// Builds a profile from a hash of the id's bytes, so the same id always gets the same gender and
// avatar. The lowest bit picks the gender; the rest picks a number from 1 to 10. For example, an
// odd hash whose upper bits mod 10 give 4 yields avatar "m5". Negative account values are shown as
// 0.
proto::PlayerProfile TableServer::ProfileOf(const std::string &loginId,
                                            const Account &account) const {
    proto::PlayerProfile profile;
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : loginId) {
        hash = (hash ^ c) * 16777619u;
    }
    profile.Gender = (hash & 1) != 0 ? 1 : 0;
    profile.AvatarCode = (profile.Gender != 0 ? "m" : "w") + std::to_string(1 + (hash >> 1) % 10);
    profile.Nickname = loginId;
    profile.Residence = "本地";
    profile.Points = static_cast<std::uint64_t>(std::max<std::int64_t>(0, account.Points));
    profile.Credit = static_cast<std::uint64_t>(std::max<std::int64_t>(0, account.Credit));
    profile.Gold = static_cast<std::uint64_t>(std::max<std::int64_t>(0, account.Gold));
    profile.LevelTitle = LevelTitle(LevelOf(account.Points));
    profile.Logins = account.Logins;
    profile.Drops = account.Drops;
    profile.Wins = account.Wins;
    profile.Losses = account.Losses;
    profile.Title = "玩家";
    return profile;
}

// The same seat is described differently to each receiver, because OwnSeatMask tells that receiver
// which seat is its own.
proto::SeatTaken TableServer::SeatMessage(const Table &table, int seat, int receiver) const {
    const Seat &place = table.Seats[static_cast<std::size_t>(seat)];
    proto::SeatTaken message;
    message.OwnSeatMask = SeatMask(receiver);
    message.LoginId = place.LoginId;
    message.Ready = place.Ready;
    message.SeatMask = SeatMask(seat);
    message.Profile = place.Profile;
    return message;
}

// Writes to every linked person not closing, except exceptSeat. Bots and unlinked seats miss it,
// with nothing queued. Each chat packet written also gives that receiver's Chat drop or malformed
// option a chance.
void TableServer::SendToPersons(Table &table, const proto::Packet &packet, int exceptSeat) {
    for (int s = 0; s < 3; ++s) {
        const Seat &seat = table.Seats[static_cast<std::size_t>(s)];
        // A connection the drop fault has hung up on hears nothing more.
        if (s != exceptSeat && seat.Who == Occupant::Person && seat.Link != nullptr &&
            !seat.Link->Closing) {
            Connection *link = seat.Link;
            Write(link, packet);
            if (packet[proto::kMsgTypeAt] == proto::kChat) {
                Fault(link, Moment::Chat);
            }
        }
    }
}

// Picks the first table that is between games and has an empty seat. Otherwise it opens a new
// table and wires up its game output and three single-shot timers. It then places the person,
// exchanges seat messages and schedules.
void TableServer::SeatPerson(Connection *connection, const std::string &loginId) {
    Table *table = nullptr;
    for (auto &candidate : tables_) {
        const bool hasRoom =
            std::any_of(candidate->Seats.begin(), candidate->Seats.end(),
                        [](const Seat &seat) { return seat.Who == Occupant::Empty; });
        if (!candidate->GameRunning && hasRoom) {
            table = candidate.get();
            break;
        }
    }
    if (table == nullptr) {
        tables_.push_back(std::make_unique<Table>());
        table = tables_.back().get();
        table->Id = nextTableId_++;
        // The game's output goes through SendTo, one seat at a time, and its log lines get the
        // table prefix.
        table->Game = std::make_unique<TableGame>(
            options_.Game,
            [this, table](int seat, const proto::Packet &packet) { SendTo(*table, seat, packet); },
            [this, table](const std::string &line) {
                Note("table " + std::to_string(table->Id) + " " + line);
            });
        for (QTimer *timer : {&table->BotFill, &table->Move, &table->NextDeal}) {
            timer->setSingleShot(true);
        }
        connect(&table->BotFill, &QTimer::timeout, this, [this, table] { FillWithBots(*table); });
        connect(&table->NextDeal, &QTimer::timeout, this, [this, table] { StartGame(*table); });
        // The move timer fires for the prompt whose serial Schedule recorded. A timeout left over
        // from an answered prompt sees a different serial and does nothing.
        connect(&table->Move, &QTimer::timeout, this, [this, table] {
            TableGame &game = *table->Game;
            const Prompt prompt = game.Pending();
            if (!table->GameRunning || prompt.Serial != table->MoveSerial ||
                prompt.Kind == PromptKind::None) {
                return;
            }
            const Seat &seat = table->Seats[static_cast<std::size_t>(prompt.Seat)];
            // Bots, leaving seats and unlinked persons get a bot's choice. A linked person who let
            // the time run out gets the game's default move.
            const bool forBot = seat.Who == Occupant::Bot || seat.Leaving || seat.Link == nullptr;
            // A person not leaving counts as a step-in even while disconnected, so the log shows
            // that the server answered for them.
            const Mover mover =
                seat.Who == Occupant::Person && !seat.Leaving ? Mover::StepIn : Mover::Bot;
            if (!MakeMove(*table, prompt.Seat,
                          forBot ? BotMove(game, prompt.Seat, options_.BotLevel)
                                 : game.DefaultMove(prompt.Seat),
                          mover)) {
                // If the chosen move is rejected, the default move is tried, so the prompt does
                // not stall.
                MakeMove(*table, prompt.Seat, game.DefaultMove(prompt.Seat), mover);
            }
            // A bot chats at most once per game; StartGame clears BotChatted.
            if (seat.Who == Occupant::Bot && !options_.BotChat.empty() && !table->BotChatted) {
                table->BotChatted = true;
                SendToPersons(
                    *table, proto::ChatLine{SeatMask(prompt.Seat), options_.BotChat}.Encode(gbk_));
            }
            AfterMove(*table);
        });
        Note("table " + std::to_string(table->Id) + " opened");
    }
    // The first person sits where the logged deal (--deal-from) had its player.
    int seatIndex = options_.PersonSeat;
    while (table->Seats[static_cast<std::size_t>(seatIndex)].Who != Occupant::Empty) {
        seatIndex = (seatIndex + 1) % 3;
    }
    Seat &seat = table->Seats[static_cast<std::size_t>(seatIndex)];
    // Resetting the whole seat first keeps nothing of an earlier occupant, such as Missed,
    // LastGamePacket or Leaving.
    seat = Seat{};
    seat.Who = Occupant::Person;
    seat.LoginId = loginId;
    seat.Profile = ProfileOf(loginId, accounts_->Load(loginId));
    seat.Link = connection;
    seat.Ready = true;  // seated for the first game
    seat.Tag = connection->Tag;
    connection->TableId = table->Id;
    connection->Seat = seatIndex;
    // The newcomer learns every seat, its own included; the others learn the newcomer.
    for (int s = 0; s < 3; ++s) {
        if (table->Seats[static_cast<std::size_t>(s)].Who != Occupant::Empty) {
            Write(connection, SeatMessage(*table, s, seatIndex).Encode(gbk_));
        }
        if (s != seatIndex && table->Seats[static_cast<std::size_t>(s)].Who == Occupant::Person) {
            Write(table->Seats[static_cast<std::size_t>(s)].Link,
                  SeatMessage(*table, seatIndex, s).Encode(gbk_));
        }
    }
    Note(loginId + " takes seat " + std::to_string(seatIndex) + " at table " +
         std::to_string(table->Id));
    // The Seated drop may close the connection; the seat stays linked until the disconnect vacates
    // it.
    Fault(connection, Moment::Seated);
    Schedule(*table);
}

// Runs from the BotFill timer and does nothing once a game runs. Each empty seat gets a new bot,
// announced to every person at the table.
void TableServer::FillWithBots(Table &table) {
    if (table.GameRunning) {
        return;
    }
    for (int s = 0; s < 3; ++s) {
        Seat &seat = table.Seats[static_cast<std::size_t>(s)];
        if (seat.Who != Occupant::Empty) {
            continue;
        }
        // botsMade_ counts across all tables, so bot ids run bot1, bot2 and so on without
        // repeating within a server run.
        const int number = botsMade_++;
        seat = Seat{};
        seat.Who = Occupant::Bot;
        seat.LoginId = "bot" + std::to_string(number + 1);
        Account account;
        account.Gold = kBotGold;
        // The profile comes from a fresh account with only bot gold; it is never saved to the
        // account store.
        seat.Profile = ProfileOf(seat.LoginId, account);
        seat.Profile.Nickname = kBotNames[number % std::size(kBotNames)];
        seat.Profile.Title = "机器人";
        seat.Ready = true;
        for (int r = 0; r < 3; ++r) {
            if (table.Seats[static_cast<std::size_t>(r)].Who == Occupant::Person) {
                Write(table.Seats[static_cast<std::size_t>(r)].Link,
                      SeatMessage(table, s, r).Encode(gbk_));
            }
        }
    }
    Schedule(table);
}

// Clears the seat and announces the departure. A linked connection is detached but not closed, so
// the caller decides whether it closes.
void TableServer::Vacate(Table &table, int seatIndex) {
    Seat &seat = table.Seats[static_cast<std::size_t>(seatIndex)];
    if (seat.Who == Occupant::Empty) {
        return;
    }
    // Copied because the seat reset below clears the id needed for the announcement and the log.
    const std::string loginId = seat.LoginId;
    if (seat.Link != nullptr) {
        seat.Link->TableId = 0;
        seat.Link->Seat = -1;
    }
    seat = Seat{};
    SendToPersons(table, proto::SeatLeft{loginId}.Encode());
    Note(loginId + " leaves seat " + std::to_string(seatIndex) + " at table " +
         std::to_string(table.Id));
    // Also reschedules when people remain, since an empty seat starts bot filling.
    CloseTableIfEmpty(table);
}

// Only persons keep a table open; a table left with bots alone is shut. The negated Id makes
// Schedule, StartGame, AfterMove, FinishGame and TableOf all ignore the table until it is erased.
void TableServer::CloseTableIfEmpty(Table &table) {
    const bool anyPerson =
        std::any_of(table.Seats.begin(), table.Seats.end(),
                    [](const Seat &seat) { return seat.Who == Occupant::Person; });
    if (anyPerson) {
        Schedule(table);
        return;
    }
    table.BotFill.stop();
    table.Move.stop();
    table.NextDeal.stop();
    table.GameRunning = false;
    for (Seat &seat : table.Seats) {
        seat = Seat{};
    }
    // Erased later: this may run inside one of the table's own timers.
    const int id = table.Id;
    table.Id = -id;
    // The erase matches on the negated id, so it cannot hit another table.
    QTimer::singleShot(0, this, [this, id] {
        std::erase_if(tables_, [id](const auto &candidate) { return candidate->Id == -id; });
        Note("table " + std::to_string(id) + " closed");
    });
}

// Runs from the NextDeal timer. A new game needs three occupied, ready seats; it clears their
// ready flags and counts the game. A redeal keeps the running game and its number and only deals
// again.
void TableServer::StartGame(Table &table) {
    if (table.Id <= 0) {
        return;
    }
    const bool redeal = table.GameRunning && table.Game->CurrentPhase() == Phase::Redeal;
    if (!redeal) {
        const bool allReady =
            std::all_of(table.Seats.begin(), table.Seats.end(),
                        [](const Seat &seat) { return seat.Who != Occupant::Empty && seat.Ready; });
        if (table.GameRunning || !allReady) {
            return;
        }
        table.GameRunning = true;
        ++table.GamesPlayed;
        for (Seat &seat : table.Seats) {
            seat.Ready = false;
        }
    }
    // Each seat's stake comes from its profile, which FinishGame updates after every game.
    std::array<SeatAccount, 3> accounts{};
    for (std::size_t s = 0; s < 3; ++s) {
        const Seat &seat = table.Seats[s];
        accounts[s] = {static_cast<std::int64_t>(seat.Profile.Gold),
                       static_cast<std::int64_t>(seat.Profile.Points)};
    }
    table.LoggedPrompt = 0;
    table.LandlordLogged = false;
    table.BotChatted = false;
    // The logged deal is used once per server run, by whichever table starts first; later games
    // are dealt from the generator.
    const bool logged = firstDeal_.has_value();
    table.Game->Start(logged ? *firstDeal_ : DealGame(deals_, options_.Deal), accounts,
                      table.GamesPlayed);
    firstDeal_.reset();
    Note("table " + std::to_string(table.Id) + " game " + std::to_string(table.GamesPlayed) +
         (logged ? ": dealt as logged" : ": dealt"));
    Schedule(table);
}

std::string TableServer::SeatName(const Table &table, int seat) const {
    return "seat " + std::to_string(seat) + " (" +
           table.Seats[static_cast<std::size_t>(seat)].LoginId + ")";
}

// The prompt is read before Handle, which moves the game on, so the log names the prompt that was
// answered.
bool TableServer::MakeMove(Table &table, int seat, const proto::Packet &packet, Mover mover) {
    const Prompt prompt = table.Game->Pending();
    if (!table.Game->Handle(seat, packet)) {
        return false;
    }
    const std::string move =
        SeatName(table, seat) + " " + PromptName(prompt) + ": " + MoveName(prompt.Kind, packet);
    const std::string where = "table " + std::to_string(table.Id) + " ";
    switch (mover) {
        case Mover::Person:
            if (options_.Verbose) {
                Note(where + "answer: " + move);
            }
            break;
        case Mover::StepIn:
            // Always: a client that leaves its own prompt to the server is worth seeing.
            Note(where + "step-in: " + move);
            break;
        case Mover::Bot:
            if (options_.Verbose) {
                Note(where + "bot: " + move);
            }
            break;
    }
    return true;
}

// Logs the landlord once per game, logs a redeal and settles a finished game. FinishGame may close
// the table through Vacate, hence the Id check before rescheduling.
void TableServer::AfterMove(Table &table) {
    const TableGame &game = *table.Game;
    const std::string where =
        "table " + std::to_string(table.Id) + " game " + std::to_string(table.GamesPlayed) + ": ";
    if (table.GameRunning && game.Landlord() >= 0 && !table.LandlordLogged) {
        table.LandlordLogged = true;
        Note(where + SeatName(table, game.Landlord()) + " is landlord, base score " +
             std::to_string(game.BaseScore()));
    }
    if (table.GameRunning && game.CurrentPhase() == Phase::Redeal) {
        Note(where + "nobody became landlord, the cards are dealt again");
    }
    if (table.GameRunning && table.Game->CurrentPhase() == Phase::Over) {
        FinishGame(table);
    }
    if (table.Id > 0) {
        Schedule(table);
    }
}

// Clearing GameRunning first makes the Vacate calls and Schedule treat the table as between games.
void TableServer::FinishGame(Table &table) {
    table.GameRunning = false;
    const GameOutcome &outcome = table.Game->Outcome();
    std::vector<std::pair<std::string, Account>> changes;
    for (int s = 0; s < 3; ++s) {
        Seat &seat = table.Seats[static_cast<std::size_t>(s)];
        const auto i = static_cast<std::size_t>(s);
        if (seat.Who == Occupant::Bot) {
            // Bot results stay in the profile only. Gold is floored at kBotGold / 10, so for
            // example a bot left with 1200 plays on with 5000.
            seat.Profile.Gold =
                static_cast<std::uint64_t>(std::max(outcome.Score.GoldAfter[i], kBotGold / 10));
            seat.Profile.Points = static_cast<std::uint64_t>(outcome.Score.PointsAfter[i]);
            continue;
        }
        if (seat.Who != Occupant::Person) {
            continue;
        }
        // Reloaded so that counters such as Logins and Drops written during the game are kept.
        // Gold and points are replaced by the game's results; a zero total counts as neither a win
        // nor a loss.
        Account account = accounts_->Load(seat.LoginId);
        account.Gold = outcome.Score.GoldAfter[i];
        account.Points = outcome.Score.PointsAfter[i];
        if (outcome.Score.Total[i] > 0) {
            ++account.Wins;
        } else if (outcome.Score.Total[i] < 0) {
            ++account.Losses;
        }
        changes.emplace_back(seat.LoginId, account);
        seat.Profile = ProfileOf(seat.LoginId, account);
    }
    // The whole sheet at once, so that a crash never pays one seat without the others.
    accounts_->SaveAll(changes);
    Note("table " + std::to_string(table.Id) + ": game " + std::to_string(table.GamesPlayed) +
         " over, seat " + std::to_string(outcome.Winner) + " went out");
    if (options_.Verbose) {
        // What each seat still holds, so that a log shows every card accounted for.
        for (int s = 0; s < 3; ++s) {
            Note("table " + std::to_string(table.Id) + " game " +
                 std::to_string(table.GamesPlayed) + ": " + SeatName(table, s) + " holds " +
                 std::to_string(table.Game->HandOf(s).size()) + " cards");
        }
    }
    // Stops once a vacate has closed the table. Leaving and disconnected persons lose their seats
    // now. A linked person below the minimum gold gets SeatQuit, is vacated and is closed.
    for (int s = 0; s < 3 && table.Id > 0; ++s) {
        Seat &seat = table.Seats[static_cast<std::size_t>(s)];
        if (seat.Who != Occupant::Person) {
            continue;
        }
        if (seat.Leaving || seat.Link == nullptr) {
            Vacate(table, s);
        } else if (static_cast<std::int64_t>(seat.Profile.Gold) < kMinimumGold) {
            Connection *link = seat.Link;
            Write(link, proto::SeatQuit{SeatMask(s), proto::SeatQuit::kOutOfGold}.Encode());
            Vacate(table, s);
            CloseSoon(link);
        }
    }
    if (table.Id <= 0) {
        return;
    }
    // Bots say they are ready a moment after the sheet, as a person would.
    const int id = table.Id;
    QTimer::singleShot(options_.BotDelay, this, [this, id] {
        for (auto &candidate : tables_) {
            if (candidate->Id != id || candidate->GameRunning) {
                continue;
            }
            for (Seat &seat : candidate->Seats) {
                if (seat.Who == Occupant::Bot && !seat.Ready) {
                    seat.Ready = true;
                    SendToPersons(*candidate, proto::ReadyReport{seat.LoginId, 1}.Encode());
                }
            }
            Schedule(*candidate);
        }
    });
}

// Decides which single timer a table needs next. Between games it fills seats or waits to deal;
// during a game it waits for a redeal or for the pending prompt. isActive checks keep repeated
// calls from pushing back BotFill and NextDeal.
void TableServer::Schedule(Table &table) {
    if (table.Id <= 0) {
        return;
    }
    const bool anyPerson =
        std::any_of(table.Seats.begin(), table.Seats.end(),
                    [](const Seat &seat) { return seat.Who == Occupant::Person; });
    const bool anyEmpty = std::any_of(table.Seats.begin(), table.Seats.end(),
                                      [](const Seat &seat) { return seat.Who == Occupant::Empty; });
    if (!table.GameRunning) {
        table.Move.stop();
        if (anyEmpty) {
            table.NextDeal.stop();
            // Bots fill only while at least one person sits there.
            if (anyPerson && !table.BotFill.isActive()) {
                table.BotFill.start(options_.BotFill);
            }
            return;
        }
        const bool allReady = std::all_of(table.Seats.begin(), table.Seats.end(),
                                          [](const Seat &seat) { return seat.Ready; });
        if (allReady && !table.NextDeal.isActive()) {
            table.NextDeal.start(kDealPause);
        }
        return;
    }
    TableGame &game = *table.Game;
    if (game.CurrentPhase() == Phase::Redeal) {
        table.Move.stop();
        if (!table.NextDeal.isActive()) {
            table.NextDeal.start(kRedealPause);
        }
        return;
    }
    const Prompt &prompt = game.Pending();
    if (prompt.Kind == PromptKind::None) {
        table.Move.stop();
        return;
    }
    const Seat &seat = table.Seats[static_cast<std::size_t>(prompt.Seat)];
    // A leaving person is answered at bot speed. A disconnected person who is not leaving still
    // gets the full prompt time.
    const bool bot = seat.Who == Occupant::Bot || seat.Leaving;
    if (options_.Verbose && !bot && prompt.Serial != table.LoggedPrompt) {
        table.LoggedPrompt = prompt.Serial;
        Note("table " + std::to_string(table.Id) + " prompt: " + SeatName(table, prompt.Seat) +
             " " + PromptName(prompt));
    }
    // Tells the move timer which prompt it is for.
    table.MoveSerial = prompt.Serial;
    // start restarts a running timer, so each call gives the prompt a fresh full period. For
    // example, a 20 s prompt for a person gets 25 s.
    table.Move.start(bot ? options_.BotDelay
                         : std::chrono::duration_cast<std::chrono::milliseconds>(prompt.Time) +
                               kGrace);
}

// Receives every packet the table's game addresses to a seat. Bots and leaving seats get nothing.
// An unlinked or closing person's packets queue in Missed, and anything beyond kMissedLimit is
// dropped.
void TableServer::SendTo(Table &table, int seatIndex, const proto::Packet &packet) {
    Seat &seat = table.Seats[static_cast<std::size_t>(seatIndex)];
    if (seat.Who != Occupant::Person || seat.Leaving) {
        return;
    }
    // Recorded even when the packet is queued, so a reconnect can repeat the last prompt.
    seat.LastGamePacket = packet;
    // A connection the drop fault has hung up on is as good as gone: what
    // follows waits for the reconnect.
    if (seat.Link == nullptr || seat.Link->Closing) {
        if (seat.Missed.size() < kMissedLimit) {
            seat.Missed.push_back(packet);
        }
        return;
    }
    Connection *link = seat.Link;
    Write(link, packet);
    // After a packet is written, its kind picks the moment at which the configured drop and
    // malformed options may act on this connection.
    switch (packet[proto::kMsgTypeAt]) {
        case proto::kDeal:
            Fault(link, Moment::Deal);
            break;
        case proto::kCallLandlord:
            Fault(link, Moment::Call);
            // A call packet at the called stage also counts as the Landlord moment.
            if (packet[11] == proto::CallStage::kCalled) {
                Fault(link, Moment::Landlord);
            }
            break;
        case proto::kPointsBid:
            Fault(link, Moment::Bid);
            if (packet[proto::kSubCodeAt] == proto::PointsBidding::kLandlordKnown) {
                Fault(link, Moment::Landlord);
            }
            break;
        case proto::kKick:
            Fault(link, Moment::Kick);
            break;
        case proto::kPlayReport:
            // An empty play report triggers no moment. A non-empty one is a Play, and also a Turn
            // when the next seat is the receiver.
            if (packet[proto::PlayReport::kCountAt] != 0) {
                Fault(link, Moment::Play);
                if (packet[proto::PlayReport::kNextSeatAt] == SeatMask(seatIndex)) {
                    Fault(link, Moment::Turn);
                }
            }
            break;
        case proto::kScoreSheet:
            Fault(link, Moment::Sheet);
            break;
        default:
            break;
    }
}

// The malformed packet is sent at most once per server run, to the connection at hand. Each drop
// moment fires at most once per run and never on a connection already closing.
void TableServer::Fault(Connection *connection, Moment moment) {
    if (options_.MalformedAt == moment && !malformedDone_) {
        malformedDone_ = true;
        // A packet of the moment's own kind with a value no decoder accepts.
        proto::Packet bad{};
        switch (moment) {
            case Moment::Deal:
                bad = proto::Deal{}.Encode();
                bad[96] = 9;  // more wild cards than a deck has
                break;
            case Moment::Landlord:
                bad = proto::PointsBidding{}.Encode();
                bad[11] = 25;  // no such bid
                break;
            case Moment::Play:
            case Moment::Turn:
                bad = proto::PlayReport{}.Encode();
                bad[17] = 30;  // more cards than a hand holds
                break;
            case Moment::Sheet:
                bad = proto::ScoreSheet{}.Encode();
                bad[19] = 0x80;  // a revealed card with its top bit set
                break;
            case Moment::Login:
            case Moment::Seated:
            case Moment::Call:
            case Moment::Bid:
            case Moment::Kick:
            case Moment::Chat:
            case Moment::Queued:
            case Moment::Resume:
            case Moment::None:
                bad = proto::SeatTaken{}.Encode(gbk_);
                bad[163] = 0x80;  // a win count past 31 bits
                break;
        }
        Write(connection, bad);
        Note(std::string("fault: malformed packet sent at ") + MomentName(moment));
    }
    // One drop at a time: a moment that comes while the line is already
    // going down waits for its next chance.
    if (options_.DropSeatAt.Has(moment) && !dropsDone_.Has(moment) && !connection->Closing) {
        // Marked done before the hang-up, so later packets in the same handler do not drop again
        // at this moment.
        dropsDone_.Add(moment);
        connection->Closing = true;
        Note(std::string("fault: connection of '") + connection->LoginId + "' dropped at " +
             MomentName(moment));
        QTcpSocket *socket = connection->Socket;
        // flush writes out what is pending, and the disconnect waits for the next event loop pass,
        // so the handler still running finishes with the connection intact.
        socket->flush();
        QTimer::singleShot(0, socket, [socket] { socket->disconnectFromHost(); });
    }
}

}  // namespace tw::server
