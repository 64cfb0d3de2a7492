// The game hall: parses its options, claims the caption "Brelholt" and shows
// its window; with --seat it starts the table at once.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "lobby/lobby_options.h"
#include "lobby/lobby_window.h"
#include "platform/qt/local_window_messages.h"

namespace {

// A table that left at the hall's word ends within this (the leave Packet's
// moment on the wire, then one look for the hall); the hall waits no longer.
constexpr std::chrono::milliseconds kTableEndWait{5000};

// The write end of the pipe that turns a signal into an event. Set once in
// main() before the handlers are installed; a signal handler can reach
// nothing else.
int quitSignalPipe = -1;

void OnQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(quitSignalPipe, &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP quit the hall as closing its window does, so
// that it still tells its table to leave.
void QuitOnSignals(QObject *owner) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    quitSignalPipe = ends[1];
    auto *notifier = new QSocketNotifier(ends[0], QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner,
                     [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(number, &action, nullptr);
    }
}

void PrintLine(std::FILE *stream, const QString &text) {
    std::fprintf(stream, "%s\n", text.toUtf8().constData());
    std::fflush(stream);
}

// Help needs no screen, so it is answered before the window system is opened.
bool WantsHelp(int argc, char *argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h" || argument == "-?") {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (WantsHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        const tw::lobby::ParsedOptions parsed = tw::lobby::ParseLobbyOptions(
            {QCoreApplication::arguments().constFirst(), QStringLiteral("--help")}, QString());
        std::fputs(parsed.HelpText.toUtf8().constData(), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarnwick-lobby"));

    const tw::lobby::ParsedOptions parsed =
        tw::lobby::ParseLobbyOptions(QApplication::arguments(), QApplication::applicationDirPath() +
                                                                    QStringLiteral("/tarnwick"));
    if (!parsed.Error.isEmpty()) {
        PrintLine(stderr, QStringLiteral("tarnwick-lobby: ") + parsed.Error);
        return 2;
    }

    tw::platform::qt::LocalWindowMessages messages;
    tw::lobby::LobbyWindow window(messages, tw::lobby::StartDetached, parsed.Options.ClientPath,
                                  parsed.Options.Fields);
    window.SetLogSink([](const QString &line) { PrintLine(stdout, line); });
    if (!window.StartListening()) {
        if (messages.Exists(tw::lobby::kLobbyCaption)) {
            PrintLine(stderr, QStringLiteral("tarnwick-lobby: another game hall is already open "
                                             "(a window captioned \"%1\" is listening); only one "
                                             "may run per user and runtime folder")
                                  .arg(QLatin1String(tw::lobby::kLobbyCaption)));
        } else {
            PrintLine(stderr, QStringLiteral("tarnwick-lobby: cannot listen for window messages "
                                             "as \"%1\"")
                                  .arg(QLatin1String(tw::lobby::kLobbyCaption)));
        }
        return 1;
    }
    window.resize(520, 720);
    window.show();

    if (parsed.Options.SeatAtStart) {
        // After the event loop starts: the table restores this window as soon as it runs.
        QTimer::singleShot(0, &window, [&window] {
            if (!window.Seat()) {
                PrintLine(stderr, QStringLiteral("tarnwick-lobby: not seated: ") + window.Status());
            }
        });
    }
    QuitOnSignals(&app);
    const int status = QApplication::exec();
    window.CloseHall(kTableEndWait);
    return status;
}
