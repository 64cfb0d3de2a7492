// tarnwick-server: reads the command line and either plays bot-only games
// (--simulate) or serves tables on loopback until it is stopped.
#include <QCoreApplication>

#include <cstdio>
#include <random>

#include "command_line.h"
#include "simulation.h"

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
    return 0;
}
