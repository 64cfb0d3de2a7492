// tarnwick-server: reads the command line and either plays bot-only games
// (--simulate) or serves tables on loopback until it is stopped.
#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <random>

#include "command_line.h"
#include "simulation.h"
#include "table_server.h"

int main(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("tarnwick-server");
    QString help;
    auto parsed = tw::server::ParseCommandLine(QCoreApplication::arguments(), &help);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "tarnwick-server: %s\n\n%s", error->c_str(), help.toLocal8Bit().constData());
        return 2;
    }
    tw::server::ServerOptions options = std::get<tw::server::ServerOptions>(parsed);
    if (!options.Seed) {
        options.Seed = std::random_device{}();
    }
    if (options.SimulateGames > 0) {
        const auto report =
            tw::server::Simulate(options.SimulateGames, *options.Seed, options.Game, options.Deal);
        std::printf("%s\n", report.Summary().c_str());
        return report.Passed() ? 0 : 1;
    }
    auto log = [](const std::string &line) {
        const QByteArray time = QTime::currentTime().toString("HH:mm:ss.zzz").toLatin1();
        std::fprintf(stderr, "%s tarnwick-server: %s\n", time.constData(), line.c_str());
        std::fflush(stderr);
    };
    log("seed " + std::to_string(*options.Seed));
    tw::server::TableServer server(options, std::make_unique<tw::server::MemoryAccountStore>(), log);
    if (!server.Listen()) {
        return 1;
    }
    return QCoreApplication::exec();
}
