// One load run: starts the table server (or finds a running one), logs the
// clients in, kills and restarts the server if asked, scans its log, lets the
// games under way play out at the end, checks the accounts and reports.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "accounts_check.h"
#include "load_client.h"
#include "load_player.h"
#include "options.h"
#include "platform/text_codec.h"
#include "process_use.h"

namespace tw::loadgen {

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
    // The run's GBK converters, shared by all of its players.
    const platform::GbkCodec &Gbk() const { return gbk_; }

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
    platform::GbkCodec gbk_;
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

}  // namespace tw::loadgen
