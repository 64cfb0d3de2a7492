// tarnwick-server: reads the command line and either plays bot-only games
// (--simulate) or serves tables on loopback until it is stopped.
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "command_line.h"
#include "platform/text_codec.h"
#include "simulation.h"
#include "sqlite_account_store.h"
#include "table_server.h"

namespace {

// Each line carries the wall-clock time to the millisecond and is flushed at once, so it appears
// immediately and in order.
void Log(const std::string &line) {
    const QByteArray time = QTime::currentTime().toString("HH:mm:ss.zzz").toLatin1();
    std::fprintf(stderr, "%s tarnwick-server: %s\n", time.constData(), line.c_str());
    std::fflush(stderr);
}

// The folder of the default database: its parents as the user's umask has
// them, the folder itself private (0700) since it holds every player's account.
std::string MakeDefaultFolder(const std::filesystem::path &folder) {
    // create_directories reports through `error` instead of throwing, and a parent that already
    // exists is not an error. An empty return means success.
    std::error_code error;
    std::filesystem::create_directories(folder.parent_path(), error);
    if (error) {
        return "cannot create " + folder.parent_path().string() + ": " + error.message();
    }
    // EEXIST is accepted so that a later start reuses the folder; a folder that already exists
    // keeps the mode it has.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return "cannot create " + folder.string() + ": " + std::strerror(errno);
    }
    return {};
}

// The account store the options ask for, or null after saying why on stderr.
std::unique_ptr<tw::server::AccountStore> OpenAccounts(const tw::server::ServerOptions &options) {
    // --simulate without --database keeps accounts in memory, so such a run creates no folder and
    // no file.
    if (!options.Database && options.SimulateGames > 0) {
        return std::make_unique<tw::server::MemoryAccountStore>();
    }
    const std::string path = options.Database.value_or(tw::server::DefaultDatabasePath());
    // Only the default location gets its folder made here; an explicit path is opened as given.
    if (!options.Database) {
        if (const std::string error = MakeDefaultFolder(std::filesystem::path(path).parent_path());
            !error.empty()) {
            std::fprintf(stderr, "tarnwick-server: %s\n", error.c_str());
            return nullptr;
        }
    }
    // Opening reports failure as text, which is printed without the time stamp, like the other
    // start-up errors.
    auto opened = tw::server::SqliteAccountStore::Open(path, Log);
    if (auto *error = std::get_if<std::string>(&opened)) {
        std::fprintf(stderr, "tarnwick-server: %s\n", error->c_str());
        return nullptr;
    }
    Log("accounts in " + path);
    return std::move(std::get<std::unique_ptr<tw::server::SqliteAccountStore>>(opened));
}

}  // namespace

int main(int argc, char *argv[]) try {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("tarnwick-server");
    QString help;
    // A parse error prints the message and the usage, then exits with 2. The help text is filled
    // in either case, and -h prints it on stdout with status 0.
    auto parsed = tw::server::ParseCommandLine(QCoreApplication::arguments(), &help);
    if (auto *error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "tarnwick-server: %s\n\n%s", error->c_str(),
                     help.toLocal8Bit().constData());
        return 2;
    }
    tw::server::ServerOptions options = std::get<tw::server::ServerOptions>(parsed);
    if (options.ShowHelp) {
        std::fputs(help.toLocal8Bit().constData(), stdout);
        return 0;
    }
    // A missing seed is drawn once here, and a served run logs it below, so that run can be
    // repeated by supplying the same seed.
    if (!options.Seed) {
        options.Seed = std::random_device{}();
    }
    std::unique_ptr<tw::server::AccountStore> accounts = OpenAccounts(options);
    if (!accounts) {
        return 1;
    }
    if (options.SimulateGames > 0) {
        // Without per-seat levels, all three simulated players play at the common BotLevel.
        const auto levels = options.SeatLevels.value_or(
            std::array<tw::bot::Level, 3>{options.BotLevel, options.BotLevel, options.BotLevel});
        const auto report = tw::server::Simulate(options.SimulateGames, *options.Seed, options.Game,
                                                 options.Deal, levels);
        std::printf("%s\n%s", report.Summary().c_str(), report.GoldLines().c_str());
        // Status 1 when any game did not finish or any check failed, so a script can treat the
        // simulation as a test.
        return report.Passed() ? 0 : 1;
    }
    Log("seed " + std::to_string(*options.Seed));
    tw::server::TableServer server(options, std::move(accounts), Log);
    if (!server.Listen()) {
        return 1;
    }
    // The event loop runs until the application quits, and its return code becomes the exit
    // status.
    return QCoreApplication::exec();
} catch (const tw::platform::GbkUnavailable &missing) {
    // No name, chat line or reason could be sent without GBK.
    std::fprintf(stderr, "tarnwick-server: %s\n", missing.what());
    // The function-try-block catches GbkUnavailable thrown anywhere in main, including while the
    // server is built and while the event loop runs.
    return 1;
}
