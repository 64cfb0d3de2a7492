/*
 * Runs the whole load test on the Qt event loop. Start builds the clients in a multiple of three,
 * then either launches the server as a child process or joins one already running, and arms timers
 * for the drain and an optional kill. The server's standard error is split into lines, copied to a
 * log, scanned for refusal words and searched for the listening port, which sends the clients in
 * to log in. Clients report sheets, counts and faults here. At a kill or the end, TablesInFlight
 * freezes the clients' books, CheckDatabase compares them with the SQLite accounts and a gold
 * balance, and Finish prints the totals and exits with 0 or 1.
 */
#include "load_run.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <array>

namespace tw::loadgen {

namespace {

// How far apart the clients log in, so that tables fill in login order.
constexpr int kLoginSpacingMs = 5;
// After a restart the clients come back spread over this long, as people would.
constexpr int kRejoinSpreadMs = 3000;
// Lines of each kind of fault printed; the rest are counted.
constexpr int kFaultsShown = 12;

}  // namespace

void Run::Fault(const std::string &what) {
    // Every fault is counted, and Finish fails the run on any count; only the first twelve are
    // kept and printed.
    if (++faultCount_ <= kFaultsShown) {
        faults_.push_back(what);
        Print("FAULT " + what);
    }
}

// The seat with mask 1 calls this once per table sheet. For example, finals (970, -500, -500) add
// 970 to paidOut_, 1000 to takenIn_ and 30 to tax_, so taken in = paid out + tax holds for each
// sheet.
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
    // Reconnects to whatever port_ holds when the timer fires. Raising reconnects_ also changes
    // the seed of the next StartClients.
    client.Forget();
    ++reconnects_;
    QTimer::singleShot(1000, &client, [this, &client] { client.Connect(port_); });
}

int Run::Start() {
    // Returns 2 on a bad client count or an unwritable log. Otherwise it returns -1, and the
    // result comes later through QCoreApplication::exit in Finish.
    if (options_.Clients <= 0 || options_.Clients % 3 != 0) {
        std::fprintf(stderr, "tarnwick-load-gen: --clients must be a positive multiple of 3\n");
        return 2;
    }
    // The same Seed gives every client the same seed on each run.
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
        // Joining a running server: its port and pid come from the options, and the clients log in
        // at once.
        port_ = options_.Port;
        serverPid_ = options_.ServerPid;
        serverStart_ = ReadProcess(serverPid_);
        serverClock_.start();
        serverDown_ = false;
        StartClients(0);
    }
    runClock_.start();
    QTimer::singleShot(options_.Seconds * 1000, this, [this] { BeginDrain(); });
    // A kill is armed only when this run launched the server, since Kill restarts it from
    // ServerPath.
    if (options_.KillAt > 0 && !options_.ServerPath.isEmpty()) {
        QTimer::singleShot(options_.KillAt * 1000, this, [this] { Kill(); });
    }
    return -1;
}

void Run::StartServer() {
    // Port 0 lets the server pick its own port. port_ is reset so that OnServerOutput reads the
    // new one, and serverDown_ stays true until then, so connect errors and closes do not count as
    // faults.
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
    // An exit the Run did not ask for (stopping_ false) ends the run at once.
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
        // Finish is posted to the event loop rather than called here, so Start returns first.
        QTimer::singleShot(0, this, [this] { Finish(); });
    }
}

void Run::OnServerOutput() {
    serverOutput_ += server_->readAllStandardError();
    qsizetype end = 0;
    // A partial last line stays in serverOutput_ until its newline arrives.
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
            // After a kill, the clients come back spread over three seconds rather than in login
            // order.
            StartClients(killed_ ? kRejoinSpreadMs : 0);
        }
    }
}

void Run::ScanLogLine(const QByteArray &line) {
    const QByteArray lower = line.toLower();
    // A case-insensitive substring match, so any line containing one of these words counts,
    // whatever its context.
    if (lower.contains("refused") || lower.contains("reject") || lower.contains("fault") ||
        lower.contains("step-in") || lower.contains("cannot") || lower.contains("ignored")) {
        if (++logFaultCount_ <= kFaultsShown) {
            logFaults_.push_back(line.toStdString());
            Print("SERVER " + line.toStdString());
        }
    }
}

void Run::StartClients(int spreadMs) {
    // Seeding with Seed + reconnects_ gives each restart different delays.
    std::mt19937 random(options_.Seed + static_cast<quint32>(reconnects_));
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        Client *client = clients_[i].get();
        // With no spread, clients go in 5 ms apart: client 0 at 0 ms and client 3 at 15 ms, which
        // fills tables in login order.
        const int delay = spreadMs > 0
                              ? static_cast<int>(random() % static_cast<unsigned>(spreadMs))
                              : static_cast<int>(i) * kLoginSpacingMs;
        QTimer::singleShot(delay, client, [this, client] { client->Connect(port_); });
    }
}

// Fills expected with every client's book. Each table is seen through its mask-1 client and kept
// only if a seat is InGame and all three ids belong to clients. The game in flight is the highest
// game number among the seats. A seat that already holds that game's sheet has its final taken
// back out, so expected is the gold before the game: a book at 49700 after a final of -300 gives
// 50000.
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
        // A cut game is counted only when the mask-1 seat itself is InGame; it goes to the end
        // count during the drain and to the kill count otherwise.
        if (client->InGame) {
            ++(draining_ ? cutByEnd_ : cutByKill_);
        }
    }
    return tables;
}

bool Run::CheckDatabase(const std::vector<tw::loadgen::TableInFlight> &inFlight,
                        const std::map<std::string, std::int64_t> &before, const char *when) {
    // Only clients ever seated (StartGold >= 0) are checked; for those, the pre-game gold from
    // TablesInFlight replaces the book.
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
        // The named connection lives in this inner scope, so the QSqlDatabase object is gone
        // before removeDatabase runs. It is opened read-only.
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
                // Rows for ids outside expected are skipped and left out of storedSum.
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
        // A client never seated has StartGold -1, which adds 0 here.
        startSum += std::max<std::int64_t>(client->StartGold, 0);
    }
    const std::int64_t beforeCheck = [&] {
        std::int64_t sum = 0;
        for (const auto &[id, gold] : expected) {
            sum += gold;
        }
        return sum;
    }();
    // CheckAccounts raises expected for sheets that were written but never seen, so expectedSum -
    // beforeCheck is the gold those sheets moved.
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
        // After a kill, the books follow the database, so each reseat is checked against the
        // stored gold.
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
    // For example, a start of 150000, 5000 paid out, 5150 taken in, a 49960 top-up and no unseen
    // moves give 199810, which must equal storedSum.
    const bool addsUp = startSum + paidOut_ - takenIn_ + topUps_ + unseenMoves_ == storedSum;
    if (!addsUp) {
        Fault(std::string("accounts ") + when + ": the gold does not add up");
    }
    return verdict.Faults.empty() && integrityOk && addsUp;
}

void Run::Kill() {
    // Ignored while draining, while the server is already down, or when this run did not launch
    // it.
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
    // The snapshot has to come before Forget, which clears InGame and the seats that
    // TablesInFlight reads.
    const std::vector<tw::loadgen::TableInFlight> inFlight = TablesInFlight(before);
    Print(std::to_string(inFlight.size()) + " tables had a game running");
    CheckDatabase(inFlight, before, "after the kill");
    for (auto &client : clients_) {
        client->Forget();
    }
    // Counts one reconnect per client; this also reseeds the rejoin delays.
    reconnects_ += static_cast<long long>(clients_.size());
    server_->deleteLater();
    // The new server picks a fresh port, and OnServerOutput lets the clients in once it prints
    // that port.
    StartServer();
}

void Run::BeginDrain() {
    if (finished_) {
        return;
    }
    // From now on a client that gets a sheet skips the ready answer, so no table starts a new
    // game.
    draining_ = true;
    Print("time is up after " + std::to_string(runClock_.elapsed() / 1000) +
          " s: the games under way play out, no new game starts");
    auto *poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] { CheckDrained(); });
    poll->start(500);
    // The run ends when no client is InGame, found by a check every 500 ms, or after DrainSeconds,
    // whichever comes first.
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
    // Can be reached from the drain, the poll, an unasked server exit or a failed start; only the
    // first call does anything.
    if (finished_) {
        return;
    }
    finished_ = true;
    progress_.stop();
    const double seconds = static_cast<double>(serverClock_.elapsed()) / 1000.0;
    // The process figures are read before the server is stopped, while its pid still exists.
    const std::optional<ProcessUse> end = ReadProcess(serverPid_);
    if (server_ != nullptr && !serverDown_) {
        serverDown_ = true;
        stopping_ = true;
        server_->terminate();
        // Asks the server to stop, then kills it if it has not finished within 30 s.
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
    // A joined server's log is scanned only now, from its file, since its output never passed
    // through OnServerOutput.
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
    // Every game started must end with a sheet or be counted as cut. For example, 100 started, 95
    // sheets, 3 cut by the kill and 2 cut by the end leave 0.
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
        // For example, 12 s of CPU over 60 s prints 20.0% of a core.
        const double cpu = end->CpuSeconds - serverStart_->CpuSeconds;
        char line[200];
        std::snprintf(line, sizeof line,
                      "server (pid %lld): CPU %.2f s over %.1f s = %.1f%% of a core; VmHWM %ld "
                      "kB, VmRSS %ld kB",
                      static_cast<long long>(serverPid_), cpu, seconds,
                      seconds > 0 ? 100.0 * cpu / seconds : 0.0, end->HighWaterKb, end->ResidentKb);
        Print(line);
    }
    // A pass needs no client or log faults, no game left without a sheet, accounts that check out,
    // and at least one sheet.
    const bool passed = faultCount_ == 0 && logFaultCount_ == 0 && withoutSheet == 0 &&
                        accountsOk && tableSheets_ > 0;
    Print(passed ? "result: PASS" : "result: FAIL");
    QCoreApplication::exit(passed ? 0 : 1);
}

}  // namespace tw::loadgen
