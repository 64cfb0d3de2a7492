// tarnwick-load-gen: many simulated people at a table server at once. Each
// logs in, is seated, and plays whole games with short random pauses; the
// run counts games, sheets and packets, reads the server's log for refusals,
// and at the end checks the accounts in the server's database against the
// sheets its players saw. It can kill the server with SIGKILL mid-run,
// check the database, start the server again and play on.
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "accounts_check.h"
#include "load_player.h"
#include "net/protocol/packet.h"
#include "net/protocol/session_messages.h"

namespace {

namespace proto = tw::protocol;
using tw::loadgen::Event;
using tw::loadgen::LoadPlayer;

// A new account's purse, and the floor under which a login tops it up again.
constexpr std::int64_t kStartingGold = 50000;
constexpr std::int64_t kMinimumGold = 100;
// How far apart the clients log in, so that tables fill in login order.
constexpr int kLoginSpacingMs = 5;
// After a restart the clients come back spread over this long, as people would.
constexpr int kRejoinSpreadMs = 3000;
// Lines of each kind of fault printed; the rest are counted.
constexpr int kFaultsShown = 12;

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

struct ProcessUse {
    double CpuSeconds = 0;
    long HighWaterKb = 0;
    long ResidentKb = 0;
};

std::optional<ProcessUse> ReadProcess(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    ProcessUse use;
    // The command name may hold spaces and parentheses: fields count from the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() > 12) {
        const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
        use.CpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / ticks;
    }
    for (const QByteArray &row : status.readAll().split('\n')) {
        const QList<QByteArray> parts = row.simplified().split(' ');
        if (parts.size() >= 2 && parts[0] == "VmHWM:") {
            use.HighWaterKb = parts[1].toLong();
        } else if (parts.size() >= 2 && parts[0] == "VmRSS:") {
            use.ResidentKb = parts[1].toLong();
        }
    }
    return use;
}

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
    void Handle(const proto::Packet &packet);
    void Send(proto::Packet packet);

    Run &run_;
    QTcpSocket socket_;
    QByteArray buffer_;
    proto::SessionTag tag_;
    std::uint32_t generation_ = 0;  // answers queued for an older connection are dropped
    bool redealNext_ = false;
    std::mt19937 random_;
};

class Run : public QObject {
public:
    explicit Run(Options options) : options_(std::move(options)) {}
    int Start();

    // What the clients report.
    void Fault(const std::string &what);
    void CountSent() { ++sent_; }
    void CountReceived() { ++received_; }
    void TableGameStarted() { ++tableGames_; }
    void TableRedealt() { ++redeals_; }
    void TableSheet(const tw::loadgen::SheetSeen &sheet);
    void Topped(std::int64_t amount) { topUps_ += amount; }
    void ClientLost(Client &client);
    bool Draining() const { return draining_; }
    bool ServerDown() const { return serverDown_; }
    int ThinkMs(std::mt19937 &random) const {
        return options_.ThinkMin +
               static_cast<int>(random() % static_cast<std::uint32_t>(options_.ThinkMax -
                                                                      options_.ThinkMin + 1));
    }
    const Options &Settings() const { return options_; }

private:
    void StartServer();
    void OnServerOutput();
    void ScanLogLine(const QByteArray &line);
    void StartClients(int spreadMs);
    void Kill();
    void BeginDrain();
    void CheckDrained();
    void Finish();
    // Tables whose game was running, each with its players' gold before that game.
    std::vector<tw::loadgen::TableInFlight> TablesInFlight(
        std::map<std::string, std::int64_t> &expected);
    bool CheckDatabase(const std::vector<tw::loadgen::TableInFlight> &inFlight,
                       const std::map<std::string, std::int64_t> &before, const char *when);
    void Print(const std::string &line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

    Options options_;
    std::vector<std::unique_ptr<Client>> clients_;
    QProcess *server_ = nullptr;
    QFile log_;
    QByteArray serverOutput_;
    quint16 port_ = 0;
    qint64 serverPid_ = 0;
    std::optional<ProcessUse> serverStart_;
    QElapsedTimer serverClock_;
    QElapsedTimer runClock_;
    bool draining_ = false;
    bool serverDown_ = true;  // no server to talk to: lost connections are expected
    bool stopping_ = false;   // the run ends the server itself
    bool killed_ = false;
    bool finished_ = false;
    QTimer progress_;

    long long sent_ = 0;
    long long received_ = 0;
    long long tableGames_ = 0;
    long long tableSheets_ = 0;
    long long redeals_ = 0;
    long long cutByKill_ = 0;
    long long cutByEnd_ = 0;
    long long reconnects_ = 0;
    long long paidOut_ = 0;
    long long takenIn_ = 0;
    long long tax_ = 0;
    long long topUps_ = 0;
    long long unseenMoves_ = 0;
    int sheetsWrittenUnseen_ = 0;
    std::vector<std::string> faults_;
    long long faultCount_ = 0;
    std::vector<std::string> logFaults_;
    long long logFaultCount_ = 0;
};

Client::Client(Run &run, int index, std::uint32_t seed)
    : Player(seed), run_(run), random_(seed ^ 0x9E3779B9u) {
    char name[16];
    std::snprintf(name, sizeof name, "load%04d", index);
    Id = name;
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        proto::LoginRequest login;
        login.LoginId = Id;
        login.LoginKey = run_.Settings().Secret.toStdString();
        // The login goes straight to the socket with no session tag, as the client sends it.
        const proto::Packet packet = login.Encode();
        socket_.write(reinterpret_cast<const char *>(packet.data()),
                      static_cast<qint64>(packet.size()));
        run_.CountSent();
    });
    connect(&socket_, &QTcpSocket::readyRead, this, [this] { OnReadyRead(); });
    connect(&socket_, &QTcpSocket::disconnected, this, [this] { OnDisconnected(); });
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (socket_.state() != QAbstractSocket::ConnectedState && !run_.ServerDown()) {
            run_.Fault(Id + ": cannot connect: " + socket_.errorString().toStdString());
        }
    });
}

void Client::Connect(quint16 port) {
    ++generation_;
    buffer_.clear();
    tag_ = {};
    socket_.abort();
    socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
}

void Client::Forget() {
    ++generation_;
    InGame = false;
    Seated = false;
    redealNext_ = false;
    Player.LeaveTable();
    socket_.abort();
}

void Client::OnReadyRead() {
    buffer_ += socket_.readAll();
    // TCP keeps no message boundaries: bytes wait until a whole packet is there.
    while (buffer_.size() >= static_cast<qsizetype>(proto::kPacketSize)) {
        proto::Packet packet{};
        std::copy_n(buffer_.constData(), proto::kPacketSize,
                    reinterpret_cast<char *>(packet.data()));
        buffer_.remove(0, static_cast<qsizetype>(proto::kPacketSize));
        run_.CountReceived();
        Handle(packet);
    }
}

void Client::OnDisconnected() {
    if (run_.ServerDown()) {
        return;
    }
    run_.Fault(Id + ": the server closed the connection");
    run_.ClientLost(*this);
}

void Client::Send(proto::Packet packet) {
    proto::WriteSessionTag(packet, tag_);
    socket_.write(reinterpret_cast<const char *>(packet.data()),
                  static_cast<qint64>(packet.size()));
    run_.CountSent();
}

void Client::Handle(const proto::Packet &packet) {
    const int type = packet[proto::kMsgTypeAt];
    if (type == proto::kLogin) {
        const proto::LoginResult result = proto::LoginResult::Decode(packet);
        if (result.Result != proto::LoginResult::kAccepted) {
            run_.Fault(Id + ": login refused with result " + std::to_string(result.Result));
        }
        tag_ = proto::ReadSessionTag(packet);
        return;
    }
    tw::loadgen::Reaction reaction;
    try {
        reaction = Player.Receive(packet);
    } catch (const proto::MalformedPacket &error) {
        run_.Fault(Id + ": malformed MsgType " + std::to_string(type) + ": " + error.what());
        return;
    }
    switch (reaction.What) {
        case Event::Seated: {
            const auto gold = static_cast<std::int64_t>(Player.OwnGold());
            if (!Seated && StartGold < 0) {
                StartGold = gold;
                ExpectedGold = gold;
            } else if (!Seated && gold != ExpectedGold) {
                if (ExpectedGold < kMinimumGold && gold == kStartingGold) {
                    run_.Topped(gold - ExpectedGold);
                    ExpectedGold = gold;
                } else {
                    run_.Fault(Id + ": seated again with gold " + std::to_string(gold) +
                               " where its sheets say " + std::to_string(ExpectedGold));
                }
            }
            Seated = true;
            break;
        }
        case Event::Dealt:
            if (InGame && !redealNext_) {
                run_.Fault(Id + ": a new deal before the sheet of game " +
                           std::to_string(Player.LastSheet().GameNumber));
            }
            if (!InGame && Player.OwnSeatMask() == 1) {
                run_.TableGameStarted();
            }
            InGame = true;
            redealNext_ = false;
            break;
        case Event::Redeal:
            redealNext_ = true;
            if (Player.OwnSeatMask() == 1) {
                run_.TableRedealt();
            }
            break;
        case Event::Sheet:
            if (!InGame) {
                run_.Fault(Id + ": a sheet without a game");
            }
            InGame = false;
            ++Sheets;
            ExpectedGold += Player.LastSheet().OwnFinal;
            if (Player.OwnSeatMask() == 1) {
                run_.TableSheet(Player.LastSheet());
            }
            if (run_.Draining()) {
                return;  // no new game once the time is up
            }
            break;
        case Event::Removed:
            run_.Fault(Id + ": removed from the table");
            break;
        case Event::None:
            break;
    }
    if (reaction.Answer) {
        const std::uint32_t generation = generation_;
        const proto::Packet answer = *reaction.Answer;
        QTimer::singleShot(run_.ThinkMs(random_), this, [this, generation, answer] {
            if (generation == generation_ && socket_.state() == QAbstractSocket::ConnectedState) {
                Send(answer);
            }
        });
    }
}

void Run::Fault(const std::string &what) {
    if (++faultCount_ <= kFaultsShown) {
        faults_.push_back(what);
        Print("FAULT " + what);
    }
}

void Run::TableSheet(const tw::loadgen::SheetSeen &sheet) {
    ++tableSheets_;
    std::vector<std::int64_t> finals(sheet.Finals.begin(), sheet.Finals.end());
    for (std::int64_t amount : finals) {
        (amount > 0 ? paidOut_ : takenIn_) += amount > 0 ? amount : -amount;
    }
    tax_ += sheet.Tax();
    if (!tw::loadgen::TaxIsPlausible(finals)) {
        Fault("game " + std::to_string(sheet.GameNumber) + ": a sheet whose finals (" +
              std::to_string(finals[0]) + ", " + std::to_string(finals[1]) + ", " +
              std::to_string(finals[2]) + ") do not leave a 3% tax");
    }
}

void Run::ClientLost(Client &client) {
    client.Forget();
    ++reconnects_;
    QTimer::singleShot(1000, &client, [this, &client] { client.Connect(port_); });
}

int Run::Start() {
    if (options_.Clients <= 0 || options_.Clients % 3 != 0) {
        std::fprintf(stderr, "tarnwick-load-gen: --clients must be a positive multiple of 3\n");
        return 2;
    }
    std::mt19937 seeds(options_.Seed);
    for (int i = 0; i < options_.Clients; ++i) {
        clients_.push_back(std::make_unique<Client>(*this, i + 1, seeds()));
    }
    connect(&progress_, &QTimer::timeout, this, [this] {
        Print("after " + std::to_string(runClock_.elapsed() / 1000) + " s: " +
              std::to_string(tableGames_) + " games started, " + std::to_string(tableSheets_) +
              " sheets, " + std::to_string(faultCount_ + logFaultCount_) + " faults");
    });
    progress_.start(30000);
    if (!options_.ServerPath.isEmpty()) {
        if (!options_.ServerLog.isEmpty()) {
            log_.setFileName(options_.ServerLog);
            if (!log_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                std::fprintf(stderr, "tarnwick-load-gen: cannot write %s\n",
                             qPrintable(options_.ServerLog));
                return 2;
            }
        }
        StartServer();
    } else {
        port_ = options_.Port;
        serverPid_ = options_.ServerPid;
        serverStart_ = ReadProcess(serverPid_);
        serverClock_.start();
        serverDown_ = false;
        StartClients(0);
    }
    runClock_.start();
    QTimer::singleShot(options_.Seconds * 1000, this, [this] { BeginDrain(); });
    if (options_.KillAt > 0 && !options_.ServerPath.isEmpty()) {
        QTimer::singleShot(options_.KillAt * 1000, this, [this] { Kill(); });
    }
    return -1;
}

void Run::StartServer() {
    server_ = new QProcess(this);
    QStringList arguments = {"--port", "0", "--database", options_.Database, "--turn-time",
                             QString::number(options_.TurnTime),
                             // No bots: every seat waits for one of the generator's people.
                             "--bot-fill", "3600000"};
    if (!options_.Secret.isEmpty()) {
        arguments << "--secret" << options_.Secret;
    }
    server_->setProcessChannelMode(QProcess::SeparateChannels);
    server_->setStandardOutputFile(QProcess::nullDevice());
    connect(server_, &QProcess::readyReadStandardError, this, [this] { OnServerOutput(); });
    connect(server_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        if (!stopping_) {
            Fault("the server stopped by itself with status " + std::to_string(code));
            serverDown_ = true;
            Finish();
        }
    });
    serverOutput_.clear();
    port_ = 0;
    stopping_ = false;
    serverDown_ = true;
    server_->start(options_.ServerPath, arguments);
    if (!server_->waitForStarted(30000)) {
        Fault("cannot start " + options_.ServerPath.toStdString());
        serverDown_ = true;
        QTimer::singleShot(0, this, [this] { Finish(); });
    }
}

void Run::OnServerOutput() {
    serverOutput_ += server_->readAllStandardError();
    qsizetype end = 0;
    while ((end = serverOutput_.indexOf('\n')) >= 0) {
        const QByteArray line = serverOutput_.left(end);
        serverOutput_.remove(0, end + 1);
        if (log_.isOpen()) {
            log_.write(line + '\n');
        }
        ScanLogLine(line);
        const qsizetype listening = line.indexOf("listening on 127.0.0.1:");
        if (port_ == 0 && listening >= 0) {
            port_ = static_cast<quint16>(line.mid(listening + 23).trimmed().toUInt());
            serverPid_ = server_->processId();
            serverStart_ = ReadProcess(serverPid_);
            serverClock_.start();
            serverDown_ = false;
            StartClients(killed_ ? kRejoinSpreadMs : 0);
        }
    }
}

void Run::ScanLogLine(const QByteArray &line) {
    const QByteArray lower = line.toLower();
    if (lower.contains("refused") || lower.contains("reject") || lower.contains("fault") ||
        lower.contains("step-in") || lower.contains("cannot") || lower.contains("ignored")) {
        if (++logFaultCount_ <= kFaultsShown) {
            logFaults_.push_back(line.toStdString());
            Print("SERVER " + line.toStdString());
        }
    }
}

void Run::StartClients(int spreadMs) {
    std::mt19937 random(options_.Seed + static_cast<quint32>(reconnects_));
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        Client *client = clients_[i].get();
        const int delay = spreadMs > 0
                              ? static_cast<int>(random() % static_cast<unsigned>(spreadMs))
                              : static_cast<int>(i) * kLoginSpacingMs;
        QTimer::singleShot(delay, client, [this, client] { client->Connect(port_); });
    }
}

std::vector<tw::loadgen::TableInFlight> Run::TablesInFlight(
    std::map<std::string, std::int64_t> &expected) {
    std::map<std::string, Client *> byId;
    for (auto &client : clients_) {
        byId[client->Id] = client.get();
        expected[client->Id] = client->ExpectedGold;
    }
    std::vector<tw::loadgen::TableInFlight> tables;
    for (auto &client : clients_) {
        if (client->Player.OwnSeatMask() != 1) {
            continue;
        }
        tw::loadgen::TableInFlight table{client->Player.SeatIds(), false};
        std::array<Client *, 3> seats{};
        bool running = false;
        std::uint32_t game = 0;
        for (std::size_t s = 0; s < 3; ++s) {
            const auto found = byId.find(table.LoginIds[s]);
            seats[s] = found == byId.end() ? nullptr : found->second;
            if (seats[s] != nullptr) {
                running = running || seats[s]->InGame;
                game = std::max(game, seats[s]->Player.GameNumber());
            }
        }
        if (!running || std::find(seats.begin(), seats.end(), nullptr) != seats.end()) {
            continue;
        }
        // A player who already has the sheet of the game in flight counts from before it.
        for (Client *seat : seats) {
            if (seat->Sheets > 0 && seat->Player.LastSheet().GameNumber == game && !seat->InGame) {
                expected[seat->Id] -= seat->Player.LastSheet().OwnFinal;
                table.SheetDelivered = true;
            }
        }
        tables.push_back(table);
        if (client->InGame) {
            ++(draining_ ? cutByEnd_ : cutByKill_);
        }
    }
    return tables;
}

bool Run::CheckDatabase(const std::vector<tw::loadgen::TableInFlight> &inFlight,
                        const std::map<std::string, std::int64_t> &before, const char *when) {
    std::map<std::string, std::int64_t> expected;
    for (auto &client : clients_) {
        if (client->StartGold >= 0) {
            expected[client->Id] = client->ExpectedGold;
        }
    }
    // The gold before each in-flight game, as TablesInFlight worked it out.
    for (auto &[id, gold] : before) {
        if (expected.count(id) != 0) {
            expected[id] = gold;
        }
    }
    std::map<std::string, std::int64_t> stored;
    bool integrityOk = false;
    std::int64_t storedSum = 0;
    const QString name = QStringLiteral("load-gen-check");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        database.setDatabaseName(options_.Database);
        database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!database.open()) {
            Fault(std::string("cannot open the database ") + when + ": " +
                  database.lastError().text().toStdString());
        } else {
            QSqlQuery query(database);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next()) {
                integrityOk = query.value(0).toString() == QStringLiteral("ok");
                if (!integrityOk) {
                    Fault(std::string("integrity check ") + when + ": " +
                          query.value(0).toString().toStdString());
                }
            }
            if (!query.exec(QStringLiteral("SELECT login_id, gold FROM accounts"))) {
                Fault(std::string("cannot read the accounts ") + when + ": " +
                      query.lastError().text().toStdString());
            }
            while (query.next()) {
                const std::string id = query.value(0).toString().toStdString();
                const std::int64_t gold = query.value(1).toLongLong();
                if (expected.count(id) != 0) {
                    stored[id] = gold;
                    storedSum += gold;
                }
            }
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    std::int64_t startSum = 0;
    for (auto &client : clients_) {
        startSum += std::max<std::int64_t>(client->StartGold, 0);
    }
    const std::int64_t beforeCheck = [&] {
        std::int64_t sum = 0;
        for (const auto &[id, gold] : expected) {
            sum += gold;
        }
        return sum;
    }();
    tw::loadgen::AccountsVerdict verdict = tw::loadgen::CheckAccounts(expected, stored, inFlight);
    sheetsWrittenUnseen_ += verdict.SheetsWrittenUnseen;
    std::int64_t expectedSum = 0;
    for (const auto &[id, gold] : expected) {
        expectedSum += gold;
    }
    unseenMoves_ += expectedSum - beforeCheck;
    for (const std::string &fault : verdict.Faults) {
        Fault(std::string("accounts ") + when + ": " + fault);
    }
    // From now on each player expects what the database holds.
    for (auto &client : clients_) {
        if (const auto found = expected.find(client->Id); found != expected.end()) {
            client->ExpectedGold = found->second;
        }
    }
    Print(std::string("accounts ") + when + ": " + std::to_string(stored.size()) + " of " +
          std::to_string(expected.size()) + " rows, integrity " + (integrityOk ? "ok" : "NOT ok") +
          ", gold at the start " + std::to_string(startSum) + ", now " + std::to_string(storedSum) +
          "; the sheets paid out " + std::to_string(paidOut_) + " and took in " +
          std::to_string(takenIn_) + ", tax " + std::to_string(tax_) +
          " (taken in = paid out + tax: " + (takenIn_ == paidOut_ + tax_ ? "yes" : "NO") +
          "); top-ups " + std::to_string(topUps_) + "; sheets written but cut off by the kill " +
          std::to_string(sheetsWrittenUnseen_) + " (moving " + std::to_string(unseenMoves_) +
          "); start + paid out - taken in + top-ups + cut-off sheets = " +
          std::to_string(startSum + paidOut_ - takenIn_ + topUps_ + unseenMoves_) +
          (startSum + paidOut_ - takenIn_ + topUps_ + unseenMoves_ == storedSum
               ? " (adds up)"
               : " (DOES NOT add up)"));
    const bool addsUp = startSum + paidOut_ - takenIn_ + topUps_ + unseenMoves_ == storedSum;
    if (!addsUp) {
        Fault(std::string("accounts ") + when + ": the gold does not add up");
    }
    return verdict.Faults.empty() && integrityOk && addsUp;
}

void Run::Kill() {
    if (draining_ || serverDown_ || server_ == nullptr) {
        return;
    }
    Print("killing the server (SIGKILL) after " + std::to_string(runClock_.elapsed() / 1000) +
          " s");
    serverDown_ = true;
    stopping_ = true;
    killed_ = true;
    server_->kill();
    server_->waitForFinished(30000);
    std::map<std::string, std::int64_t> before;
    const std::vector<tw::loadgen::TableInFlight> inFlight = TablesInFlight(before);
    Print(std::to_string(inFlight.size()) + " tables had a game running");
    CheckDatabase(inFlight, before, "after the kill");
    for (auto &client : clients_) {
        client->Forget();
    }
    reconnects_ += static_cast<long long>(clients_.size());
    server_->deleteLater();
    StartServer();
}

void Run::BeginDrain() {
    if (finished_) {
        return;
    }
    draining_ = true;
    Print("time is up after " + std::to_string(runClock_.elapsed() / 1000) +
          " s: the games under way play out, no new game starts");
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { CheckDrained(); });
    poll->start(500);
    QTimer::singleShot(options_.DrainSeconds * 1000, this, [this] { Finish(); });
}

void Run::CheckDrained() {
    if (finished_) {
        return;
    }
    for (auto &client : clients_) {
        if (client->InGame) {
            return;
        }
    }
    Finish();
}

void Run::Finish() {
    if (finished_) {
        return;
    }
    finished_ = true;
    progress_.stop();
    const double seconds = static_cast<double>(serverClock_.elapsed()) / 1000.0;
    const std::optional<ProcessUse> end = ReadProcess(serverPid_);
    if (server_ != nullptr && !serverDown_) {
        serverDown_ = true;
        stopping_ = true;
        server_->terminate();
        if (!server_->waitForFinished(30000)) {
            server_->kill();
            server_->waitForFinished(30000);
        }
        // What the server said last.
        OnServerOutput();
    }
    serverDown_ = true;
    std::map<std::string, std::int64_t> before;
    const std::vector<tw::loadgen::TableInFlight> inFlight = TablesInFlight(before);
    for (auto &client : clients_) {
        client->Forget();
    }
    if (options_.ServerPath.isEmpty() && !options_.ServerLog.isEmpty()) {
        QFile log(options_.ServerLog);
        if (log.open(QIODevice::ReadOnly)) {
            while (!log.atEnd()) {
                ScanLogLine(log.readLine().trimmed());
            }
        } else {
            Fault("cannot read the server log " + options_.ServerLog.toStdString());
        }
    }
    bool accountsOk = true;
    if (!options_.Database.isEmpty()) {
        accountsOk = CheckDatabase(inFlight, before, "at the end");
    }
    long long clientSheets = 0;
    for (auto &client : clients_) {
        clientSheets += client->Sheets;
    }
    const long long withoutSheet = tableGames_ - tableSheets_ - cutByKill_ - cutByEnd_;
    Print("clients " + std::to_string(clients_.size()) + " at " +
          std::to_string(clients_.size() / 3) + " tables, turn time " +
          std::to_string(options_.TurnTime) + " s, pauses " + std::to_string(options_.ThinkMin) +
          ".." + std::to_string(options_.ThinkMax) + " ms, run " +
          std::to_string(runClock_.elapsed() / 1000) + " s");
    Print("games: started " + std::to_string(tableGames_) + ", ended with a sheet " +
          std::to_string(tableSheets_) + " (each seat's sheets " + std::to_string(clientSheets) +
          "), cut by the kill " + std::to_string(cutByKill_) + ", cut by the end " +
          std::to_string(cutByEnd_) + ", without a sheet " + std::to_string(withoutSheet) +
          "; deals again after three passes " + std::to_string(redeals_));
    Print("packets: sent " + std::to_string(sent_) + ", received " + std::to_string(received_) +
          "; reconnects " + std::to_string(reconnects_));
    Print("faults seen by the clients " + std::to_string(faultCount_) +
          ", refusals and faults in the server log " + std::to_string(logFaultCount_));
    if (serverStart_ && end) {
        const double cpu = end->CpuSeconds - serverStart_->CpuSeconds;
        char line[200];
        std::snprintf(line, sizeof line,
                      "server (pid %lld): CPU %.2f s over %.1f s = %.1f%% of a core; VmHWM %ld "
                      "kB, VmRSS %ld kB",
                      static_cast<long long>(serverPid_), cpu, seconds,
                      seconds > 0 ? 100.0 * cpu / seconds : 0.0, end->HighWaterKb, end->ResidentKb);
        Print(line);
    }
    const bool passed = faultCount_ == 0 && logFaultCount_ == 0 && withoutSheet == 0 &&
                        accountsOk && tableSheets_ > 0;
    Print(passed ? "result: PASS" : "result: FAIL");
    QCoreApplication::exit(passed ? 0 : 1);
}

std::optional<int> NumberOption(const QCommandLineParser &parser, const QString &name, int low,
                                int high) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        std::fprintf(stderr, "tarnwick-load-gen: --%s takes a number in %d..%d\n", qPrintable(name),
                     low, high);
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("tarnwick-load-gen");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Many simulated people playing whole games at a table server, with counts of games, "
        "sheets and packets and a check of the accounts at the end.");
    parser.addHelpOption();
    parser.addOptions({
        {"server", "Start this tarnwick-server and manage it.", "path"},
        {"port", "Play at a running server on 127.0.0.1 at this port instead.", "n", "0"},
        {"clients", "Simulated people, a multiple of 3.", "n", "300"},
        {"seconds", "How long new games start.", "s", "600"},
        {"turn-time", "Turn time given to the server it starts, 2..99.", "s", "5"},
        {"think-min", "Shortest pause before an answer.", "ms", "100"},
        {"think-max", "Longest pause before an answer.", "ms", "500"},
        {"kill-at", "Kill the server with SIGKILL this long into the run and start it again.", "s",
         "0"},
        {"drain", "How long the games under way at the end may take.", "s", "180"},
        {"secret", "The login key.", "key"},
        {"database", "The server's accounts database, checked at the end.", "path"},
        {"server-log", "Where the started server's log goes, or the running server's log.", "path"},
        {"server-pid", "The running server's process id, for its CPU and memory.", "pid", "0"},
        {"seed", "Seed of the pauses and choices.", "n", "1"},
    });
    parser.process(application);
    Options options;
    options.ServerPath = parser.value("server");
    options.Secret = parser.value("secret");
    options.Database = parser.value("database");
    options.ServerLog = parser.value("server-log");
    const auto port = NumberOption(parser, "port", 0, 65535);
    const auto clients = NumberOption(parser, "clients", 3, 30000);
    const auto seconds = NumberOption(parser, "seconds", 1, 86400);
    const auto turnTime = NumberOption(parser, "turn-time", 2, 99);
    const auto thinkMin = NumberOption(parser, "think-min", 0, 60000);
    const auto thinkMax = NumberOption(parser, "think-max", 0, 60000);
    const auto killAt = NumberOption(parser, "kill-at", 0, 86400);
    const auto drain = NumberOption(parser, "drain", 1, 86400);
    const auto pid = NumberOption(parser, "server-pid", 0, 0x7FFFFFFF);
    const auto seed = NumberOption(parser, "seed", 0, 0x7FFFFFFF);
    if (!port || !clients || !seconds || !turnTime || !thinkMin || !thinkMax || !killAt || !drain ||
        !pid || !seed || *thinkMax < *thinkMin) {
        return 2;
    }
    if (options.ServerPath.isEmpty() == (*port == 0)) {
        std::fprintf(stderr, "tarnwick-load-gen: give either --server or --port\n");
        return 2;
    }
    if (!options.ServerPath.isEmpty() && options.Database.isEmpty()) {
        std::fprintf(stderr, "tarnwick-load-gen: --server needs --database\n");
        return 2;
    }
    options.Port = static_cast<quint16>(*port);
    options.Clients = *clients;
    options.Seconds = *seconds;
    options.TurnTime = *turnTime;
    options.ThinkMin = *thinkMin;
    options.ThinkMax = *thinkMax;
    options.KillAt = *killAt;
    options.DrainSeconds = *drain;
    options.ServerPid = *pid;
    options.Seed = static_cast<quint32>(*seed);
    Run run(options);
    const int early = run.Start();
    if (early >= 0) {
        return early;
    }
    return QCoreApplication::exec();
}
