/*
 * Turns the load generator's command line into an Options value, or nothing when it cannot make a
 * run. Each number goes through NumberOption, which checks it against an inclusive range and
 * reports a bad one on stderr. ParseOptions then refuses some combinations: think-max below
 * think-min, both or neither of --server and --port, and --server without --database. Only when
 * all of these pass are the numbers copied into Options.
 */
#include "options.h"

#include <QCommandLineParser>
#include <cstdio>

namespace tw::loadgen {

namespace {

// Every option has a default, so one not given still parses, to its default. A non-number or a
// value outside low..high is told on stderr and gives nullopt; for example, --clients 2 fails
// against 3..30000.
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

std::optional<Options> ParseOptions(const QCoreApplication &application) {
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
    // process() prints the usage and ends the program for --help, and ends it on an unknown option
    // too.
    parser.process(application);
    Options options;
    options.ServerPath = parser.value("server");
    options.Secret = parser.value("secret");
    options.Database = parser.value("database");
    options.ServerLog = parser.value("server-log");
    // All ten numbers are read before any is tested, so each bad one prints its own message in a
    // single try.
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
    // Run::ThinkMs takes its pause modulo ThinkMax - ThinkMin + 1. With think-max one below
    // think-min that span would be zero, so the order is refused here.
    if (!port || !clients || !seconds || !turnTime || !thinkMin || !thinkMax || !killAt || !drain ||
        !pid || !seed || *thinkMax < *thinkMin) {
        return std::nullopt;
    }
    // Exactly one of the two must be given. With both, false == false holds; with neither, true ==
    // true holds; either way the run is refused.
    if (options.ServerPath.isEmpty() == (*port == 0)) {
        std::fprintf(stderr, "tarnwick-load-gen: give either --server or --port\n");
        return std::nullopt;
    }
    // A server the run starts needs the path of its accounts database.
    if (!options.ServerPath.isEmpty() && options.Database.isEmpty()) {
        std::fprintf(stderr, "tarnwick-load-gen: --server needs --database\n");
        return std::nullopt;
    }
    // The port is already limited to 0..65535 and the seed to 0..0x7FFFFFFF, so neither cast can
    // wrap.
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
    return options;
}

}  // namespace tw::loadgen
